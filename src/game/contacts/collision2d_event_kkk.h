#pragma once
// Turns 2D collisions of one kind, with a party of the wanted tag, into an event of the machine,
// storing the other party and the contact's speed and, on enter and stay, the bounce vectors:
// the velocity reflected off the contact (`force`) and a push for the other party along the
// reversed normal (`otherBallForce`).
#include "game/core/contact_listening_action.h"
#include "platform/physics2d/contact.h"

namespace kestrane {

class Collision2dEventkkk : public ContactListeningAction {
  KESTRANE_TYPE(Collision2dEventkkk)
 public:
  Collision2DType collision = Collision2DType::CollisionEnter2D;
  FsmString collideTag;
  FsmEvent sendEvent;
  FsmGameObject storeCollider;
  FsmFloat storeForce;
  FsmVector3 VelocityFsm;
  FsmVector3 force;
  FsmVector3 otherBallForce;

  void Reset() override;

  void CollisionEnter2D(const Collision2D& c);
  void CollisionStay2D(const Collision2D& c);
  void CollisionExit2D(const Collision2D& c);
  void ParticleCollision(GameObject* other);
  void StoreCollisionInfo(const Collision2D& c);

 protected:
  ContactKindId listenedKind() const override { return contactKind(collision); }
  const std::string* listenedTag() const override;
  void onContact(const ContactEvent& contact) override;

 private:
  bool counts(const Collision2D& c) const;
  // Enter and stay: false when the record carries no contact point to bounce off.
  bool bounce(const Collision2D& c);
};

}  // namespace kestrane
