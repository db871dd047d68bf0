#pragma once
// Turns 2D trigger contacts of one kind into an event of the machine, filtered by the other
// party's tag, storing the object that carries the other collider. With the stay kind the test
// is turned round: a tagged party staying is only recorded, and an untagged one sends the event.
#include "game/core/contact_listening_action.h"
#include "platform/physics2d/contact.h"

namespace kestrane {

class TriggeTrigger2dEventKKK : public ContactListeningAction {
  KESTRANE_TYPE(TriggeTrigger2dEventKKK)
 public:
  Trigger2DType trigger = Trigger2DType::TriggerEnter2D;
  FsmString collideTag;
  FsmEvent sendEvent;
  FsmGameObject storeCollider;

  void Reset() override;

  void TriggerEnter2D(Collider2D* other);
  void TriggerStay2D(Collider2D* other);
  void TriggerExit2D(Collider2D* other);
  void StoreCollisionInfo(Collider2D* other);

 protected:
  ContactKindId listenedKind() const override { return contactKind(trigger); }
  void onContact(const ContactEvent& contact) override;
};

}  // namespace kestrane
