#pragma once
// The play window's pointer readout: a key (F2) shows, in a corner over the game, where the
// pointer is in screen pixels (x right, y up from the bottom left, as input files and
// GetMousePosition count them) and in world units under the main camera (on the plane z = 0,
// as ScreenToWorldPoint gives it), so that a designer reads coordinates off the level.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/engine/ui.h"

namespace kestrane {

class PointerReadout : public Component {
  KESTRANE_TYPE(PointerReadout)
 public:
  void Update() override;
  Ref<GameObject> canvas;
  Ref<Text> text;
  bool shown = false;
};

// The readout's line for a pointer at `screen` pixels: "screen 378, 576 px   world 1.13, 1.00".
std::string pointerReadoutLine(Vector2 screen);

// Makes the readout's objects (hidden until toggled); they survive scene loads.
void installPointerReadout();
// Shows or hides it; what the window calls on F2.
void togglePointerReadout();

}  // namespace kestrane
