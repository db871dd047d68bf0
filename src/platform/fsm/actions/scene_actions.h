#pragma once
// Standard actions that load scenes and read the pointer.
#include <cstdint>

#include "platform/fsm/action.h"

namespace kestrane {

// Loads a scene by name in single mode, or reloads the current one with `reload`. The new
// scene replaces this one at the start of a later frame, never inside the pass that asked.
class LoadScene : public FsmStateAction {
  KESTRANE_TYPE(LoadScene)
 public:
  FsmString sceneName;
  bool reload = false;
  LoadScene() { setPasses(0); }
  // A scene name typed in must name a scene of the content.
  void checkLoaded(LoadContext& ctx) const override;
  void Reset() override;
  void OnEnter() override;
};

// Sends `sendEvent` and stores true in `storeResult` in a frame where the pointer button
// (0 left, 1 right, 2 middle) went down (GetMouseButtonDown), came up (GetMouseButtonUp) or is
// held (GetMouseButton; stores false in other frames). Runs every frame while its state is
// active; it sends at most once a frame, so a state that is left and entered again within the
// frame of a press does not hear that press twice.
class PointerButtonAction : public FsmStateAction {
 public:
  enum class Test { Down, Up, Held };
  FsmInt button;
  FsmEvent sendEvent;
  FsmBool storeResult;
  void Reset() override;
  void OnEnter() override { DoTest(); }
  void OnUpdate() override { DoTest(); }

 protected:
  explicit PointerButtonAction(Test t) : test_(t) { setPasses(kUpdatePass); }

 private:
  void DoTest();
  Test test_;
  int64_t sentFrame_ = -1;
};

class GetMouseButtonDown : public PointerButtonAction {
  KESTRANE_TYPE(GetMouseButtonDown)
 public:
  GetMouseButtonDown() : PointerButtonAction(Test::Down) {}
};
class GetMouseButtonUp : public PointerButtonAction {
  KESTRANE_TYPE(GetMouseButtonUp)
 public:
  GetMouseButtonUp() : PointerButtonAction(Test::Up) {}
};
class GetMouseButton : public PointerButtonAction {
  KESTRANE_TYPE(GetMouseButton)
 public:
  GetMouseButton() : PointerButtonAction(Test::Held) {}
};

// Stores the pointer's position in screen pixels (x right, y up from the bottom left).
class GetMousePosition : public EveryFrameAction {
  KESTRANE_TYPE(GetMousePosition)
 public:
  FsmVector3 storeResult;
  void Reset() override;

 protected:
  void DoWork() override;
};

}  // namespace kestrane
