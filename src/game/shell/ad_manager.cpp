/*
 * Requests ads from the shared adClient() and boils the outcome down to one number, state, for
 * content to read. Start registers the component as a listener and initializes the client, and
 * OnDestroy takes the registration back. The show methods set state when asked, and OnAdFinished
 * later replaces it with how the ad ended.
 */
#include "game/shell/ad_manager.h"

#include "game/shell/service_constants.h"
#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(AdManager, Component) {
  return b.doc("Shows interstitial and rewarded video ads and publishes the latest outcome in state (0-5).").base(Component::Type())
      .field("gameId", &AdManager::gameId, kFieldReadOnly, "The advertising account, fixed when the component is made.")
      .field("myPlacementId", &AdManager::myPlacementId, "The placement ShowRewardedVideo shows.")
      .field("testMode", &AdManager::testMode, kFieldReadOnly, "Whether ads run in test mode, fixed when the component is made.")
      .field("state", &AdManager::state, "Published outcome of the latest request: 0 none yet, 1 started, 2 watched to the end, 3 skipped, 4 failed, 5 not ready.")
      .method("ShowInterstitialAd", &AdManager::ShowInterstitialAd, "Shows an interstitial ad when one is ready (state 1), else state 5.")
      .method("ShowRewardedVideo", &AdManager::ShowRewardedVideo, "Shows the rewarded video of myPlacementId when ready (state 1), else state 5.")
      .build();
}

AdManager::AdManager() : gameId(shell::adsGameId()) {}

void AdManager::Start() {
  // Registered before Initialize, so that a callback raised during initialization already finds
  // this listener.
  adClient().AddListener(this);
  listening_ = true;
  adClient().Initialize(gameId, testMode);
}

void AdManager::OnDestroy() {
  // A component destroyed before its Start never registered, so there is nothing to remove.
  // Otherwise the removal keeps the client from calling a destroyed object.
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
    // Set before Show, so that a finish reported from within that call is not overwritten with 1.
    state = 1;
    adClient().Show(myPlacementId);
  } else {
    engine().log.info("Rewarded video is not ready at the moment! Please try again later!");
    state = 5;
  }
}

// Readiness is asked for at the moment of showing, so these three notifications leave state alone.
void AdManager::OnAdReady(const std::string&) {}
void AdManager::OnAdError(const std::string&) {}
void AdManager::OnAdStarted(const std::string&) {}

// The finish of any placement counts, whichever ad the content asked for.
void AdManager::OnAdFinished(const std::string&, int result) {
  // The client's results run the opposite way to state: 2 stays 2 (watched), 1 becomes 3 (skipped)
  // and 0 becomes 4 (failed). Any other value leaves state unchanged.
  if (result >= 0 && result <= 2) state = 4 - result;
}

}  // namespace kestrane
