#include "game/ball/ball_trigger_enter.h"

#include <algorithm>

#include "platform/engine/math.h"
#include "platform/fsm/fsm.h"
#include "platform/physics2d/collider2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(BallTriggerEnter, Action) {
  return b.doc("Turns trigger contacts of the ball, on its object or through a proxy, into events, bounce vectors and pushes.").runs("On a trigger contact of the watched object, of the kind trigger names, with an object that passes collideTag. Writes storeCollider; on enter also closestPointx, force and otherBallForce; on stay otherBallForce; then sends sendEvent.").base(FsmStateAction::Type())
      .field("gameObject", &BallTriggerEnter::gameObject, "The watched object: the machine's own (default), or the object a game-object variable holds, heard through its contact proxy.")
      .field("trigger", &BallTriggerEnter::trigger, "Which trigger contact counts: enter, stay or exit.")
      .field("collideTag", &BallTriggerEnter::collideTag, "Only contacts with an object of this tag count (empty: any object).")
      .field("sendEvent", &BallTriggerEnter::sendEvent, "Sent after each contact that counts.")
      .field("storeCollider", &BallTriggerEnter::storeCollider, kFieldWritten, "Receives the other party's object.")
      .field("VelocityFsm", &BallTriggerEnter::VelocityFsm, "The ball's velocity to reflect (on enter).")
      .field("force", &BallTriggerEnter::force, kFieldWritten, "On enter: VelocityFsm reflected off the contact, at VelocityFsm's speed.")
      .field("otherBallForce", &BallTriggerEnter::otherBallForce, kFieldWritten, "On enter: the push for the other party, along the contact direction at VelocityFsm's speed; on stay: a small push that grows as the ball's centre nears the other collider.")
      .field("closestPointx", &BallTriggerEnter::closestPointx, kFieldWritten, "On enter: the other collider's point nearest to the ball's centre.")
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
