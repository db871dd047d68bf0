#pragma once
// What the game's 2D trigger actions share: one kind of trigger contact, a tag the other party
// must have, an event to send and the object of the other collider to store. Entering and
// leaving count for a tagged party: the object is stored and the event sent; an action may add
// work of its own on entering. What staying does is each action's own.
#include "game/core/contact_listening_action.h"
#include "platform/physics2d/contact.h"

namespace kestrane {

class Trigger2DEventAction : public ContactListeningAction {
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
  bool tagged(const Collider2D& other) const;
  // Work of the action once a tagged party entered and was stored; false sends no event.
  virtual bool entered(Collider2D& /*other*/) { return true; }
  // A party present inside, of any tag.
  virtual void stayed(Collider2D& other) = 0;
};

}  // namespace kestrane
