#pragma once
// Connects the game to its game services: configures, activates and signs in before the first
// frame, then reports `ScoreNumber` to one of six leaderboards or opens the leaderboard screen.
// Progress shows in `debugtext`, `signed` and `check`.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/component.h"

namespace kestrane {

class PlayGameServices : public Component {
  KESTRANE_TYPE(PlayGameServices)
 public:
  std::string debugtext;
  std::string ScoreNumber;
  bool signed_ = false;  // "signed" in content
  bool check = false;

  void Start() override { Initialize(); }

  void Initialize();
  void postscoreCampaignEasy();
  void postscoreCampaignNormal();
  void postscoreCampaignHard();
  void postscoreBossesEasy();
  void postscoreBossesNormal();
  void postscoreBossesHard();
  void showleaderboard();

  // A signed 32-bit decimal: optional blanks around it, an optional sign, digits, nothing else.
  static std::optional<int32_t> parseScore(const std::string& text);

 private:
  void signinuserwithplaygames();
  void postScore(const char* name, const char* constant);
};

}  // namespace kestrane
