#pragma once
// A contact proxy lives on a watched object and hands that object's contacts of one kind (of any
// family) to the actions of other machines that registered with it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/contact_family.h"
#include "platform/engine/handle.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

using ContactHandler = void (*)(FsmStateAction* action, const ContactEvent& contact);

class ContactProxy : public Component, public ContactReceiver {
  KESTRANE_TYPE(ContactProxy)
 public:
  ContactProxy() { setHeardKinds({}); }
  ContactKindId kind;  // set when the proxy is added

  // The proxy of that kind on the object: the one there, or a new one.
  static ContactProxy* GetOrAdd(GameObject* o, ContactKindId kind);

  // Appends the pair.
  void AddCallback(FsmStateAction* action, ContactHandler handler);
  // Removes the most recently added equal pair; nothing when there is none.
  void RemoveCallback(FsmStateAction* action, ContactHandler handler);
  size_t callbackCount() const { return callbacks_.size(); }

  void OnContact(const ContactEvent& contact) override;

 private:
  struct Callback {
    FsmStateAction* action;
    Ref<Fsm> machine;  // the action lives as long as its machine
    ContactHandler handler;
  };
  std::vector<Callback> callbacks_;
  std::vector<Callback> calling_;  // the list as it was when the contact arrived
  bool dispatching_ = false;
};

}  // namespace kestrane
