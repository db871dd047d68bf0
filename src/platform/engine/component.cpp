/*
 * Holds the component's links to its owner and the engine, and the switching and running of its
 * hooks. Enabling goes through the engine's awaken, while disabling sends OnDisable from here.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace kestrane {

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name; }

void Component::setHooks(uint8_t mask) {
  if (mask == hooks_) return;
  hooks_ = mask;
  engine().hooksChanged();
}

void Component::setEnabled(bool on) {
  if (enabled == on) return;
  enabled = on;
  // Without an owner, while staged or once destroyed, only the flag changes and no hook is sent.
  if (!owner_ || owner_->staged() || !alive()) return;
  if (on) {
    if (owner_->activeInHierarchy()) engine().awaken(this);
  } else if (enabledNotified_) {
    // Cleared before the call, so running() is already false inside OnDisable and a nested disable
    // cannot send it twice.
    enabledNotified_ = false;
    OnDisable();
  }
}

const TypeInfo& Component::Type() {
  static const TypeInfo t = TypeBuilder<Component>("Component", TypeCategory::Component)
                                .field("enabled", &Component::enabled, "Off: the component's per-frame, physics-step and after-frame hooks are not called.")
                                .build();
  return t;
}

void Component::runHook(Hook h, Component* const* run, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    Component* c = run[i];
    // Tested just before each call, because an earlier component's hook may have disabled or
    // destroyed this one.
    if (!c->running()) continue;
    switch (h) {
      case kFixedUpdate: c->FixedUpdate(); break;
      case kUpdate: c->Update(); break;
      case kLateUpdate: c->LateUpdate(); break;
      default: break;
    }
  }
}

}  // namespace kestrane
