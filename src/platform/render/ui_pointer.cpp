#include "platform/render/ui_pointer.h"

#include "platform/engine/engine.h"

namespace kestrane {

Button* buttonAt(const UiWalk& walk, Vector2 point, int screenWidth, int screenHeight) {
  Button* top = nullptr;
  // The walk goes in drawing order, so the last match is the one on top.
  walk.forEach([&](UIElement& e) {
    if (auto* b = dynamic_cast<Button*>(&e); b && elementRect(*b, screenWidth, screenHeight).contains(point)) top = b;
  });
  return top;
}

void UiPointer::update(const UiWalk& walk, int screenWidth, int screenHeight) {
  InputState& in = engine().input;
  if (!in.pressed(0) && !in.released(0)) return;
  const Vector2 p = in.pointer();
  // Input counts pixels from the bottom, the layout from the top: hit-test the pixel's centre.
  Button* under = buttonAt(walk, {p.x + 0.5f, static_cast<float>(screenHeight) - p.y - 0.5f}, screenWidth, screenHeight);
  if (in.pressed(0)) {
    pressed_ = under;
    if (under) in.claimPress(0);  // the button's press, not the world's
  }
  if (in.released(0)) {
    Button* pressed = pressed_.get();
    pressed_.reset();
    if (pressed && pressed == under) pressed->Click();
  }
}

}  // namespace kestrane
