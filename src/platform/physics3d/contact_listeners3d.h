#pragma once
// The components of one object that listen for 3D contacts, found once and kept until the
// object's component list changes.
#include <vector>

#include "platform/engine/game_object.h"

namespace kestrane {

class ContactListener3D;

class ContactListeners3D {
 public:
  struct Entry {
    Component* component;
    ContactListener3D* listener;
  };
  // The listeners among o's components, in component order, destroyed and disabled ones
  // included (delivery checks those at the moment of each call). Valid until o's component
  // list changes.
  const std::vector<Entry>& of(const GameObject& o);

 private:
  Id object_;
  uint32_t version_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace kestrane
