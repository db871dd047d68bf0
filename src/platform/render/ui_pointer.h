#pragma once
// Clicks: a button is clicked when the pointer is pressed and then released over it, the
// topmost button under the pointer taking the press.
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"
#include "platform/render/ui_walk.h"

namespace kestrane {

class UiPointer {
 public:
  // Reads this frame's pointer from the engine's input.
  void update(const UiWalk& walk, int screenWidth, int screenHeight);
  // The button held down under the pointer, if any.
  const Button* pressedButton() const { return pressed_.get(); }
  void reset() { pressed_.reset(); }

 private:
  Ref<Button> pressed_;
};

// The topmost button whose rectangle holds the point (framebuffer pixels), or null.
Button* buttonAt(const UiWalk& walk, Vector2 point, int screenWidth, int screenHeight);

}  // namespace kestrane
