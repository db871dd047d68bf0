#include "game/ball/ball_trigger_enter.h"

#include <algorithm>

#include "platform/engine/math.h"
#include "platform/fsm/fsm.h"
#include "platform/physics2d/collider2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(BallTriggerEnter, Action) {
  return b.doc("Turns trigger contacts of the ball, on its object or through a proxy, into events, bounce vectors and pushes.").base(FsmStateAction::Type())
      .field("gameObject", &BallTriggerEnter::gameObject)
      .field("trigger", &BallTriggerEnter::trigger)
      .field("collideTag", &BallTriggerEnter::collideTag)
      .field("sendEvent", &BallTriggerEnter::sendEvent)
      .field("storeCollider", &BallTriggerEnter::storeCollider)
      .field("VelocityFsm", &BallTriggerEnter::VelocityFsm)
      .field("force", &BallTriggerEnter::force)
      .field("otherBallForce", &BallTriggerEnter::otherBallForce)
      .field("closestPointx", &BallTriggerEnter::closestPointx)
      .build();
}

static Vector3 nearestPoint(const Collider2D& other, Vector3 position) {
  Vector2 c = other.ClosestPoint(position.xy());
  return {c.x, c.y, 0};
}

// The ball's velocity reflected off the point of contact, and a push for the other ball.
bool BallTriggerEnter::entered(Collider2D& other) {
  GameObject* ball = resolve(gameObject);
  if (!ball) return false;  // the watched object is gone: there is no centre to bounce from
  Vector3 c = nearestPoint(other, ball->transform().position());
  closestPointx.setValue(c);
  Vector3 n = (c - ball->transform().position()).normalized();
  Vector3 r = Vector3::Reflect(VelocityFsm.value(), -n);
  force.setValue(r.normalized() * VelocityFsm.value().magnitude());
  otherBallForce.setValue(n * VelocityFsm.value().magnitude());
  return true;
}

// A tagged party inside: a push that grows as the ball's centre nears the other collider.
void BallTriggerEnter::stayed(Collider2D& other) {
  if (!tagged(other)) return;
  StoreCollisionInfo(&other);
  GameObject* ball = resolve(gameObject);
  if (!ball) return;
  Vector3 c = nearestPoint(other, ball->transform().position());
  Vector3 d = ball->transform().position() - c;
  float depth = std::max(0.0f, kPushReach - d.magnitude());
  otherBallForce.setValue(d.normalized() * depth * kPushScale);
  SendEvent(sendEvent);
}

}  // namespace kestrane
