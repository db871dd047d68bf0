#pragma once
// The ball's trigger contacts as events of its machine. On entering it reflects the ball's
// velocity off the point of contact and works out a push for the other ball; while staying it
// works out a small push that grows as the ball's centre nears the other collider.
#include "game/core/contact_listening_action.h"
#include "platform/physics2d/contact.h"

namespace kestrane {

class BallTriggerEnter : public ContactListeningAction {
  KESTRANE_TYPE(BallTriggerEnter)
 public:
  Trigger2DType trigger = Trigger2DType::TriggerEnter2D;
  FsmString collideTag;
  FsmEvent sendEvent;
  FsmGameObject storeCollider;
  FsmVector3 VelocityFsm;
  FsmVector3 force;
  FsmVector3 otherBallForce;
  FsmVector3 closestPointx;

  void Reset() override;

  void TriggerEnter2D(Collider2D* other);
  void TriggerStay2D(Collider2D* other);
  void TriggerExit2D(Collider2D* other);
  void StoreCollisionInfo(Collider2D* other);

  // Within this distance of the other collider the ball's centre gets the proximity push.
  static constexpr float kPushReach = 0.2f;
  static constexpr float kPushScale = 0.01f;

 protected:
  ContactKindId listenedKind() const override { return contactKind(trigger); }
  void onContact(const ContactEvent& contact) override;

 private:
  bool counts(Collider2D* other) const;
};

}  // namespace kestrane
