#pragma once
// A component attached to a scene object; behaviour components override the engine's hooks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/engine/describe.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_arena.h"

namespace kestrane {

class GameObject;
class Transform;

class Component : public Handled, public Describable, public InObjectArena {
 public:
  Component() = default;
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  // Behaviours and colliders only run their hooks while enabled.
  bool enabled = true;
  void setEnabled(bool on);
  // Enabled, on an active object in the scene, not destroyed. Defined inline at the end of
  // game_object.h, where the object is complete: the physics and machine passes ask it often.
  inline bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Hooks, in the order the engine calls them.
  virtual void Awake() {}        // at creation (or first activation of its object)
  virtual void OnEnable() {}     // whenever it becomes active and enabled
  virtual void Start() {}        // once, before its first frame
  virtual void FixedUpdate() {}  // every physics step
  virtual void Update() {}       // every frame
  virtual void LateUpdate() {}   // after every frame
  virtual void OnDisable() {}    // whenever it stops being active and enabled
  virtual void OnDestroy() {}    // when destroyed
  // Told at once when its destruction is requested; OnDestroy follows at the end of the frame.
  // A component that keeps itself in lists of its own leaves them here.
  virtual void destroyRequested() {}

  static const TypeInfo& Type();
  const TypeInfo& type() const override { return Type(); }

  // Which of the per-step hooks the engine calls; a component that needs no physics-step or
  // after-frame work clears them so the frame loop passes it by.
  enum Hook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllHooks = 7 };
  bool wantsHook(Hook h) const { return hooks_ & bodies_ & h; }
  // The per-step hooks T has a body for (its own or a base's), that is the ones that are not
  // Component's empty ones; all of them when T walks its runs itself (runHook). Passing by a
  // hook that would call the empty body changes nothing but the time the pass takes.
  template <class T>
  static constexpr uint8_t hookBodies();
  // Told by what makes components of a known type (GameObject::AddComponent<T>, a type's
  // create): the engine then passes it by in the passes whose hooks T leaves empty.
  template <class T>
  static void madeAs(T& c) {
    c.bodies_ = hookBodies<T>();
  }
  // Started, enabled, on an active object, not destroyed: what the per-step passes check. It
  // reads only the component itself (OnEnable has been sent and OnDisable not yet).
  bool running() const { return enabledNotified_ && started_ && enabled && alive(); }
  void setHooks(uint8_t mask);
  // Calls one per-step hook on a run of components of this component's own type, this one
  // among them, in their order, passing by those not running. The engine calls it once per run
  // of neighbours of one type in its lists; a type with many light components overrides it to
  // walk the run without a call per component.
  virtual void runHook(Hook h, Component* const* run, size_t n);
  // The component's place in the per-step passes: components join the scene, and the passes,
  // in this order, and keep it while they live.
  uint64_t passOrder() const { return passOrder_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable sent and OnDisable not yet
  uint8_t hooks_ = kAllHooks;
  uint8_t bodies_ = kAllHooks;  // hookBodies of its type, where it was made as that type
  uint64_t passOrder_ = 0;
};

namespace component_hooks {
// Whether T's member `member` is Component's own (T neither declares nor inherits another);
// one T cannot name from here (not accessible, overloaded) counts as its own body.
#define KESTRANE_INHERITS_HOOK(member)                                                     \
  template <class T>                                                                        \
  constexpr bool inherits_##member() {                                                      \
    if constexpr (requires { &T::member; })                                                 \
      return std::is_same_v<decltype(&T::member), decltype(&Component::member)>;            \
    else                                                                                    \
      return false;                                                                         \
  }
KESTRANE_INHERITS_HOOK(FixedUpdate)
KESTRANE_INHERITS_HOOK(Update)
KESTRANE_INHERITS_HOOK(LateUpdate)
KESTRANE_INHERITS_HOOK(runHook)
#undef KESTRANE_INHERITS_HOOK
}  // namespace component_hooks

template <class T>
constexpr uint8_t Component::hookBodies() {
  using namespace component_hooks;
  if constexpr (!inherits_runHook<T>()) return kAllHooks;
  return static_cast<uint8_t>((inherits_FixedUpdate<T>() ? 0 : kFixedUpdate) | (inherits_Update<T>() ? 0 : kUpdate) |
                              (inherits_LateUpdate<T>() ? 0 : kLateUpdate));
}

// What a type's create hands over, once made (see describe.h's describedMade).
template <class T>
  requires std::is_base_of_v<Component, T>
void describedMade(T* c) {
  Component::madeAs(*c);
}

}  // namespace kestrane
