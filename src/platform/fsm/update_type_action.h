#pragma once
// An action whose work runs in the hook the content chooses: every frame, after every frame or
// every physics step. Without `everyFrame` it finishes at the end of the first of those hooks
// that reaches it after the state is entered, chosen or not, so the work runs at most once and
// only when the chosen hook comes first (within a frame: physics steps, the frame, after it).
#include <array>

#include "platform/fsm/action.h"
#include "platform/fsm/mirrored.h"

namespace kestrane {

enum class UpdateType { OnUpdate, OnLateUpdate, OnFixedUpdate };
template <>
struct EnumNames<UpdateType> {
  static constexpr std::array names{"OnUpdate", "OnLateUpdate", "OnFixedUpdate"};
};

class UpdateTypeAction : public FsmStateAction {
  KESTRANE_TYPE(UpdateTypeAction)
 public:
  // Mirrored: a type whose step runs from a record may keep copies of them there.
  Mirrored<bool> everyFrame = false;
  Mirrored<UpdateType> updateType = UpdateType::OnUpdate;

  // Every hook may finish the action, so it takes part in all three passes; the machine hears
  // physics steps and after-frame passes only when some action asked for them.
  UpdateTypeAction() { setPasses(kEveryPass); }
  void Reset() override {
    updateType = UpdateType::OnUpdate;
    everyFrame = false;
  }
  void OnPreprocess() override;
  void OnUpdate() final { hook(UpdateType::OnUpdate); }
  void OnLateUpdate() final { hook(UpdateType::OnLateUpdate); }
  void OnFixedUpdate() final { hook(UpdateType::OnFixedUpdate); }

  // The hooks of an action of exactly type T, its work called directly: the passes' direct rows
  // of such types run this (T's OnActionUpdate is public for it).
  template <class T>
  void hookAs(UpdateType h) {
    hook(h, [this] { static_cast<T&>(*this).T::OnActionUpdate(); });
  }

 protected:
  virtual void OnActionUpdate() = 0;

 private:
  void hook(UpdateType h) {
    hook(h, [this] { OnActionUpdate(); });
  }
  // The rule of every hook: the work where the content chose, then finished unless every frame.
  template <class Work>
  void hook(UpdateType h, Work work) {
    if (updateType == h) work();
    if (!everyFrame) Finish();
  }
};

}  // namespace kestrane
