#pragma once
// The advertising stand-in. After initialisation each placement becomes ready `ads.readyAfter`
// seconds of game time later (and again that long after each show ends); a show lasts
// `ads.showSeconds` and ends with `ads.result` (or `ads.placements.<id>.result`): "finished",
// "skipped", "failed" or a number, which is passed on as it is. A show can also be ended early
// by the player (the play window's skip button). Readiness and notifications run on game time.
#include <map>
#include <string>
#include <vector>

#include "platform/services/ad_client.h"

namespace kestrane {

class LocalAdClient : public AdClient {
 public:
  static constexpr const char* kDefaultPlacement = "video";

  void AddListener(AdListener* l) override;
  void RemoveListener(AdListener* l) override;
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady() override { return IsReady(kDefaultPlacement); }
  bool IsReady(const std::string& placementId) override;
  void Show() override { Show(kDefaultPlacement); }
  void Show(const std::string& placementId) override;

  // The show under way, for the play window's overlay: its placement (empty when none), and
  // the game time it ends at.
  const std::string& showing() const { return showing_; }
  double showEndsAt() const { return showEnd_; }
  // The player skipped the show under way.
  void Skip();

  bool initialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  void reset();

 private:
  struct Placement {
    double readyAt = -1;  // game time; -1: not loading
    bool announced = false;
  };
  void scheduleReady(const std::string& id, double delay);
  void finish(const std::string& id, int result, uint64_t show);
  int resultFor(const std::string& id) const;
  template <class F>
  void notify(F f);

  std::vector<AdListener*> listeners_;
  std::map<std::string, Placement> placements_;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::string showing_;
  double showEnd_ = 0;
  uint64_t show_ = 0;  // number of the show under way, so a late end of a skipped one is dropped
};

LocalAdClient& localAdClient();

}  // namespace kestrane
