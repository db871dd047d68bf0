#pragma once
// What the phone's services show over the game in the play window: a shown ad covers the
// screen with a countdown and a skip button, and the leaderboard screen lists the best scores
// until it is clicked. Headless runs show neither; the stand-ins follow their settings.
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

 private:
  bool leaderboardShown_ = false;
};

// Makes the overlay's objects; they survive scene loads. Call once the engine has started.
void installServiceOverlay();

}  // namespace kestrane
