/*
 * Lists an object's contact receivers, casting its components again only when the kept list is
 * stale.
 */
#include "platform/physics2d/contact_listeners.h"

#include "platform/physics2d/contact.h"

namespace kestrane {

const std::vector<ContactListeners::Entry>& ContactListeners::of(const GameObject& o) {
  // Two objects may share a version number, so the id is compared too.
  if (o.id() == object_ && o.componentsVersion() == version_) return entries_;
  object_ = o.id();
  version_ = o.componentsVersion();
  entries_.clear();
  for (const auto& c : o.components())
    if (auto* l = dynamic_cast<ContactReceiver*>(c.get()))
      entries_.push_back({c.get(), l, dynamic_cast<ContactListener2D*>(l)});
  return entries_;
}

}  // namespace kestrane
