/*
 * Turns button changes into one-frame flags and answers the game's mouse queries from them, hiding
 * buttons the UI has claimed.
 */
#include "platform/engine/input.h"

#include "platform/engine/engine.h"

namespace kestrane {

// Held and claimed buttons carry over between frames.
void InputState::beginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  typed_.clear();
  erased_ = 0;
  back_ = false;
}

// Repeating the current state changes nothing; down then up within one frame leaves both flags
// set.
void InputState::setButton(int button, bool down) {
  if (!valid(button) || held_[button] == down) return;
  held_[button] = down;
  if (down) claimed_[button] = false;  // a new press is the world's until the UI takes it
  (down ? pressed_ : released_)[button] = true;
}

Vector3 Input::mousePosition() { return Vector3(engine().input.pointer()); }
bool Input::GetMouseButton(int button) { return engine().input.held(button) && !engine().input.claimed(button); }
bool Input::GetMouseButtonDown(int button) {
  return engine().input.pressed(button) && !engine().input.claimed(button);
}
// Releasing keeps the claim, so a press the UI took hides its release too.
bool Input::GetMouseButtonUp(int button) {
  return engine().input.released(button) && !engine().input.claimed(button);
}

}  // namespace kestrane
