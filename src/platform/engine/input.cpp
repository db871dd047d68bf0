/*
 * Turns reported button changes into per-frame press and release flags, and forwards the game's
 * static queries to the engine's one input state. Held buttons carry over between frames.
 */
#include "platform/engine/input.h"

#include "platform/engine/engine.h"

namespace kestrane {

void InputState::beginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  typed_.clear();
  erased_ = 0;
}

void InputState::setButton(int button, bool down) {
  // Repeating the current state is no edge; down then up within one frame sets both flags.
  if (!valid(button) || held_[button] == down) return;
  held_[button] = down;
  (down ? pressed_ : released_)[button] = true;
}

Vector3 Input::mousePosition() { return Vector3(engine().input.pointer()); }
bool Input::GetMouseButton(int button) { return engine().input.held(button); }
bool Input::GetMouseButtonDown(int button) { return engine().input.pressed(button); }
bool Input::GetMouseButtonUp(int button) { return engine().input.released(button); }

}  // namespace kestrane
