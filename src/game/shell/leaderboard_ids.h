#pragma once
// The six leaderboards the game registered with its game services, one per mode and
// difficulty: 18 letters and digits each. services.gameServices.leaderboards.<name> in
// project.json overrides one.
#include <array>
#include <optional>
#include <string>

namespace kestrane {

struct LeaderboardIds {
  static constexpr const char* leaderboard_campaign_mode_score_easy_difficulty = "CgkIk7Xq4fIbEAIQAQ";
  static constexpr const char* leaderboard_campaign_mode_score_normal_difficulty = "CgkIk7Xq4fIbEAIQAg";
  static constexpr const char* leaderboard_campaign_mode_score_hard_difficulty = "CgkIk7Xq4fIbEAIQAw";
  static constexpr const char* leaderboard_bosses_mode_score_easy_difficulty = "CgkIk7Xq4fIbEAIQBA";
  static constexpr const char* leaderboard_bosses_mode_score_normal_difficulty = "CgkIk7Xq4fIbEAIQBQ";
  static constexpr const char* leaderboard_bosses_mode_score_hard_difficulty = "CgkIk7Xq4fIbEAIQBg";

  // The identifier in force for the constant of that name.
  static std::string resolve(const char* name, const char* constant);
  // Names and identifiers in force, in the order above.
  static std::array<std::pair<std::string, std::string>, 6> all();

  // How a leaderboard is called on screen: the language key of its title and the English text.
  struct Title {
    const char* key;
    const char* english;
  };
  // The title of the leaderboard whose identifier in force is `id`; nothing for another.
  static std::optional<Title> title(const std::string& id);
};

}  // namespace kestrane
