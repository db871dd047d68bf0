#pragma once
// Shows an interstitial ad on the default placement or a rewarded video on `myPlacementId`, and
// publishes the outcome of the latest request in `state`:
//   0 nothing asked yet, 1 a show started, 2 watched to the end, 3 skipped, 4 failed to show,
//   5 the ad was not ready and nothing was shown.
#include <string>

#include "platform/engine/component.h"
#include "platform/services/ad_client.h"

namespace kestrane {

class AdManager : public Component, public AdListener {
  KESTRANE_TYPE(AdManager)
 public:
  AdManager();

  std::string myPlacementId = "Rewarded_Android";
  int state = 0;

  void Start() override;
  void OnDestroy() override;

  void ShowInterstitialAd();
  void ShowRewardedVideo();

  void OnAdReady(const std::string& placementId) override;
  void OnAdError(const std::string& message) override;
  void OnAdStarted(const std::string& placementId) override;
  void OnAdFinished(const std::string& placementId, int result) override;

  // Fixed when the component is made (shown by --dump, never read from content).
  std::string gameId;
  bool testMode = false;

 private:
  bool listening_ = false;
};

}  // namespace kestrane
