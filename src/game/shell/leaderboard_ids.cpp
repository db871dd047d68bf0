/*
 * Settles which identifier stands for each of six leaderboards, and maps an identifier back to its
 * on-screen title. all() passes each built-in constant through resolve, and title searches that
 * result, so an override in the service settings counts in both directions. No result is kept
 * here: each call asks the settings again.
 */
#include "game/shell/leaderboard_ids.h"

#include "platform/services/service_settings.h"

namespace kestrane {

std::string LeaderboardIds::resolve(const char* name, const char* constant) {
  json v = serviceValue("gameServices", "leaderboards");
  // A missing or non-string override falls back to the constant; an empty string counts as an
  // override.
  if (v.is_object() && v.contains(name) && v[name].is_string()) return v[name].get<std::string>();
  return constant;
}

std::array<std::pair<std::string, std::string>, 6> LeaderboardIds::all() {
// #n gives the constant's name as text and n its value, so the name looked up cannot drift from
// the constant.
#define KESTRANE_BOARD(n) std::pair<std::string, std::string>{#n, resolve(#n, n)}
  return {KESTRANE_BOARD(leaderboard_campaign_mode_score_easy_difficulty),
          KESTRANE_BOARD(leaderboard_campaign_mode_score_normal_difficulty),
          KESTRANE_BOARD(leaderboard_campaign_mode_score_hard_difficulty),
          KESTRANE_BOARD(leaderboard_bosses_mode_score_easy_difficulty),
          KESTRANE_BOARD(leaderboard_bosses_mode_score_normal_difficulty),
          KESTRANE_BOARD(leaderboard_bosses_mode_score_hard_difficulty)};
#undef KESTRANE_BOARD
}

std::optional<LeaderboardIds::Title> LeaderboardIds::title(const std::string& id) {
  static constexpr Title kTitles[] = {{"board_campaign_easy", "Campaign: Easy"},  {"board_campaign_normal", "Campaign: Normal"},
                                      {"board_campaign_hard", "Campaign: Hard"},  {"board_bosses_easy", "Bosses: Easy"},
                                      {"board_bosses_normal", "Bosses: Normal"}, {"board_bosses_hard", "Bosses: Hard"}};
  // Titles are paired with boards by position, so kTitles must keep the order of all(). If two
  // boards share an identifier, the first one wins.
  const auto boards = all();
  for (size_t i = 0; i < boards.size(); ++i)
    if (boards[i].second == id) return kTitles[i];
  return std::nullopt;
}

}  // namespace kestrane
