/*
 * Passes show requests to the ad client and turns the client's finish callback into a number that
 * content can read. Start registers this object as a listener, the show methods set state to 1 or
 * 5, and OnAdFinished later replaces it with the outcome. OnDestroy ends the listening.
 */
#include "game/shell/ad_manager.h"

#include "game/shell/service_constants.h"
#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(AdManager, Component) {
  return b.doc("Shows interstitial and rewarded video ads and publishes the latest outcome in state (0-5).").base(Component::Type())
      .field("gameId", &AdManager::gameId, kFieldReadOnly)
      .field("myPlacementId", &AdManager::myPlacementId)
      .field("testMode", &AdManager::testMode, kFieldReadOnly)
      .field("state", &AdManager::state)
      .method("ShowInterstitialAd", &AdManager::ShowInterstitialAd)
      .method("ShowRewardedVideo", &AdManager::ShowRewardedVideo)
      .build();
}

AdManager::AdManager() : gameId(shell::adsGameId()) {}

void AdManager::Start() {
  // Listening comes first, so that a callback raised during Initialize can already reach this
  // object.
  adClient().AddListener(this);
  listening_ = true;
  adClient().Initialize(gameId, testMode);
}

void AdManager::OnDestroy() {
  // The flag covers an object destroyed before its Start ran, which never registered.
  if (listening_) adClient().RemoveListener(this);
  listening_ = false;
}

void AdManager::ShowInterstitialAd() {
  if (adClient().IsReady()) {
    adClient().Show();
    state = 1;
  } else {
    engine().log.info("Interstitial ad not ready at the moment! Please try again later!");
    state = 5;
  }
}

void AdManager::ShowRewardedVideo() {
  if (adClient().IsReady(myPlacementId)) {
    state = 1;
    adClient().Show(myPlacementId);
  } else {
    engine().log.info("Rewarded video is not ready at the moment! Please try again later!");
    state = 5;
  }
}

void AdManager::OnAdReady(const std::string&) {}
void AdManager::OnAdError(const std::string&) {}
void AdManager::OnAdStarted(const std::string&) {}

// The finish of any placement counts, whichever ad the content asked for.
void AdManager::OnAdFinished(const std::string&, int result) {
  // Maps result 2 to state 2, 1 to 3 and 0 to 4; another value leaves state as it was.
  if (result >= 0 && result <= 2) state = 4 - result;
}

}  // namespace kestrane
