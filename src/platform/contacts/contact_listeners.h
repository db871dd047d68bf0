#pragma once
// The components of one object that listen for contacts, found once and kept until the object's
// component list changes: contact delivery asks for them for every contact, and finding them
// means a cast per component.
#include <cstdint>
#include <vector>

#include "platform/engine/contact_family.h"
#include "platform/engine/game_object.h"

namespace kestrane {

template <class F>
class ContactListenersOf {
 public:
  // A receiver of any family; `typed` is the same component when it takes the family's contacts
  // one hook per kind, so that delivery can call the hook without going through OnContact.
  struct Entry {
    Component* component;
    ContactReceiver* listener;
    typename F::Listener* typed;
  };
  // The receivers among o's components, in component order, destroyed and disabled ones
  // included (delivery checks those at the moment of each call). Valid until o's component
  // list changes; kept in place while it does not.
  const std::vector<Entry>& of(const GameObject& o) {
    if (o.id() == object_ && o.componentsVersion() == version_) return entries_;
    object_ = o.id();
    version_ = o.componentsVersion();
    entries_.clear();
    for (const auto& c : o.components())
      if (auto* l = dynamic_cast<ContactReceiver*>(c.get()))
        entries_.push_back({c.get(), l, dynamic_cast<typename F::Listener*>(l)});
    return entries_;
  }

 private:
  Id object_;
  uint32_t version_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace kestrane
