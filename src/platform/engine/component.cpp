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
  if (!owner_ || owner_->staged() || !alive()) return;
  if (on) {
    if (owner_->activeInHierarchy()) engine().awaken(this);
  } else if (enabledNotified_) {
    enabledNotified_ = false;
    OnDisable();
  }
}

const TypeInfo& Component::Type() {
  static const TypeInfo t = TypeBuilder<Component>("Component", TypeCategory::Component)
                                .field("enabled", &Component::enabled)
                                .build();
  return t;
}

}  // namespace kestrane
