#pragma once
// The ball's trigger contacts as events of its machine. On entering it reflects the ball's
// velocity off the point of contact and works out a push for the other ball; while staying it
// works out a small push that grows as the ball's centre nears the other collider.
#include "game/contacts/trigger2d_event_action.h"

namespace kestrane {

class BallTriggerEnter : public Trigger2DEventAction {
  KESTRANE_TYPE(BallTriggerEnter)
 public:
  FsmVector3 VelocityFsm;
  FsmVector3 force;
  FsmVector3 otherBallForce;
  FsmVector3 closestPointx;

  // Within this distance of the other collider the ball's centre gets the proximity push.
  static constexpr float kPushReach = 0.2f;
  static constexpr float kPushScale = 0.01f;

 protected:
  bool entered(Collider2D& other) override;
  void stayed(Collider2D& other) override;
};

}  // namespace kestrane
