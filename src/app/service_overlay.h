#pragma once
// What the phone's services show over the game in the play window: a shown ad covers the
// screen with a countdown and a skip button, the leaderboard screen lists the best scores
// until it is clicked, and the shell's latest notice ("Feedback sent") stands at the bottom for
// a few seconds without taking presses. Every text is in the player's language. Headless runs
// show none of them; the stand-ins follow their settings.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/engine/ui.h"

namespace kestrane {

class ServiceOverlay : public Component {
  KESTRANE_TYPE(ServiceOverlay)
 public:
  void Update() override;

  Ref<GameObject> canvas;
  Ref<Text> message;
  Ref<Button> skip;
  Ref<Text> skipLabel;
  Ref<GameObject> noticeCanvas;
  Ref<Text> notice;

 private:
  bool leaderboardShown_ = false;
};

// The leaderboard screen's text: each leaderboard by its title in the loaded language, with its
// best scores; a leaderboard the game does not know by its identifier is called "other".
std::string leaderboardScreenText();

// Makes the overlay's objects; they survive scene loads. Call once the engine has started.
void installServiceOverlay();

}  // namespace kestrane
