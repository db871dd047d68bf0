#pragma once
// The game-services stand-in. Sign-in answers `gameServices.signIn` ("success" or a failure
// name) `gameServices.signInDelay` seconds of game time later (0.5); a score report is written
// to the local leaderboard store and acknowledged a frame later: true only when its transaction
// committed, false when `gameServices.reportScore` is "failure" or the store is locked or
// broken. The leaderboard screen writes each leaderboard's best scores to the log, and in the
// play window also shows them over the game until it is clicked.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/game_services.h"
#include "platform/services/leaderboard_store.h"

namespace kestrane {

class LocalGameServices : public GameServicesClient {
 public:
  void InitializeInstance(const GameServicesConfiguration& config) override;
  void Activate() override;
  void Authenticate(SignInInteractivity level, std::function<void(SignInStatus)> done) override;
  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ShowLeaderboardUI() override;

  bool initialized() const { return initialized_; }
  const GameServicesConfiguration& configuration() const { return config_; }
  bool signedIn() const { return signedIn_; }
  int reports() const { return reports_; }
  // The leaderboards the screen lists (the known ones in order, then any other the store holds
  // scores for) with their best five; false with the reason in `error` when the store cannot
  // be read.
  struct Board {
    std::string id;
    std::vector<StoredScore> best;
  };
  bool leaderboards(std::vector<Board>& out, std::string& error);
  // What the leaderboard screen logs: one line per leaderboard, then its best scores.
  std::vector<std::string> leaderboardLines();
  // The play window shows the leaderboard screen while this is set; a click clears it.
  bool screenOpen = false;
  void reset();

 private:
  bool openStore(std::string& error);
  GameServicesConfiguration config_;
  bool initialized_ = false;
  bool signedIn_ = false;
  int reports_ = 0;
  std::unique_ptr<LeaderboardStore> store_;
  std::string storePath_;
};

LocalGameServices& localGameServices();

// The leaderboards the screen lists, in order, when no score has been reported to them yet:
// the game registers its own (set by the game's leaderboard holder).
void setKnownLeaderboards(std::vector<std::string> ids);

}  // namespace kestrane
