#pragma once
// The pointer: its position in screen pixels (origin at the bottom left, y up) and its buttons.
// Whatever drives the input (the play window; a test) writes the state before each frame runs.
#include <array>
#include <string>

#include "platform/engine/math.h"

namespace kestrane {

class InputState {
 public:
  static constexpr int kButtons = 3;  // left, right, middle

  // Starts a new frame: presses and releases of the previous frame are forgotten.
  void beginFrame();
  void movePointer(Vector2 screenPixels) {
    pointer_ = screenPixels;
    pointerGiven_ = true;
  }
  // A change of a button counts as its press or release in the current frame.
  void setButton(int button, bool down);
  // The user interface took this frame's press of the button (it went down over a button):
  // the press, the hold and the release that ends it belong to the element, and the world
  // (Input, the pointer actions) does not hear them.
  void claimPress(int button) {
    if (valid(button)) claimed_[button] = true;
  }
  bool claimed(int button) const { return valid(button) && claimed_[button]; }
  // The Back key (Escape on a keyboard, the phone's back button) went down in this frame.
  void pressBack() { back_ = true; }
  bool backPressed() const { return back_; }

  // Keyboard text of this frame (UTF-8), and how many characters were erased before it.
  void type(const std::string& utf8) { typed_ += utf8; }
  void erase() { ++erased_; }
  const std::string& typed() const { return typed_; }
  int erased() const { return erased_; }

  Vector2 pointer() const { return pointer_; }
  // False until something reported a pointer (a headless run has none).
  bool pointerGiven() const { return pointerGiven_; }
  bool held(int button) const { return valid(button) && held_[button]; }
  bool pressed(int button) const { return valid(button) && pressed_[button]; }
  bool released(int button) const { return valid(button) && released_[button]; }

 private:
  static bool valid(int button) { return button >= 0 && button < kButtons; }
  Vector2 pointer_{};
  bool pointerGiven_ = false;
  std::array<bool, kButtons> held_{};
  std::array<bool, kButtons> pressed_{};
  std::array<bool, kButtons> released_{};
  std::array<bool, kButtons> claimed_{};  // from the press the UI took until a later press
  bool back_ = false;
  std::string typed_;
  int erased_ = 0;
};

// What game code reads: the pointer as the world hears it, so a press that the user interface
// took is neither down, held nor up here.
struct Input {
  static Vector3 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
};

}  // namespace kestrane
