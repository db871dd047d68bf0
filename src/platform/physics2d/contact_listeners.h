#pragma once
// The components of one object that listen for contacts, found once and kept until the object's
// component list changes: contact delivery asks for them for every contact, and finding them
// means a cast per component.
#include <vector>

#include "platform/engine/game_object.h"

namespace kestrane {

class ContactReceiver;
class ContactListener2D;

class ContactListeners {
 public:
  // A receiver of any family; `typed` is the same component when it takes 2D contacts one hook
  // per kind, so that delivery can call the hook without going through OnContact.
  struct Entry {
    Component* component;
    ContactReceiver* listener;
    ContactListener2D* typed;
  };
  // The receivers among o's components, in component order, destroyed and disabled ones
  // included (delivery checks those at the moment of each call). Valid until o's component
  // list changes; kept in place while it does not.
  const std::vector<Entry>& of(const GameObject& o);

 private:
  Id object_;
  uint32_t version_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace kestrane
