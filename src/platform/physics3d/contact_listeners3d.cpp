/*
 * Caches which components of one object receive contacts, keyed by the object's id and component
 * version, so the cast over its components runs again only when either changes.
 */
#include "platform/physics3d/contact_listeners3d.h"

#include "platform/physics3d/contact3d.h"

namespace kestrane {

const std::vector<ContactListeners3D::Entry>& ContactListeners3D::of(const GameObject& o) {
  if (o.id() == object_ && o.componentsVersion() == version_) return entries_;
  object_ = o.id();
  version_ = o.componentsVersion();
  entries_.clear();
  for (const auto& c : o.components())
    if (auto* l = dynamic_cast<ContactReceiver*>(c.get()))
      entries_.push_back({c.get(), l, dynamic_cast<ContactListener3D*>(l)});
  return entries_;
}

}  // namespace kestrane
