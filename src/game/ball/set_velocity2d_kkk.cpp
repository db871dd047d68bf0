/*
 * Keeps one velocity in the action and hands it to a 2D body, with the work split between two
 * passes. OnUpdate recomputes Velocity from the action's parameters once a frame, and
 * OnFixedUpdate passes the latest value on through DoSetVelocity, so several physics steps within
 * one frame all give the body the same velocity. OnEnter applies Velocity before any frame has
 * recomputed it, so the body first gets what an earlier run or a collision left there.
 * CollisionEnter2D also writes Velocity, which the next OnUpdate replaces.
 */
#include "game/ball/set_velocity2d_kkk.h"

#include "game/core/frame_velocity.h"
#include "platform/engine/math.h"
#include "platform/engine/time.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/pass_rows.h"

namespace kestrane {

// Balls run this every frame and physics step: the passes call it directly.
const FsmPassRows SetVelocity2dkkk::kRows = FsmPassRows::of<SetVelocity2dkkk>();

KESTRANE_DESCRIBE(SetVelocity2dkkk, Action) {
  return b.doc("Sets a 2D rigid body's velocity from a vector, once or integrated every frame and applied every physics step.").runs("On enter it gives the body the kept Velocity; with everyFrame, every frame it works Velocity out afresh (newVelocityFsm plus nextFrameForce, flattened, less friction, pinned by cantMove) and every physics step gives it to the body. Writes the target's 2D body velocity (spin cancelled), nextFrameForce (back to zero) and velocityMagnitude.").base(FsmStateAction::Type())
      .field("gameObject", &SetVelocity2dkkk::gameObject, "The object whose Rigidbody2D is set (default: the machine's own object).")
      .field("everyFrame", &SetVelocity2dkkk::everyFrame, "On: integrate every frame and apply every physics step; off: apply once on enter.")
      .field("sendEvent", &SetVelocity2dkkk::sendEvent, kFieldIgnored, "Accepted for old content; never sent.")
      .field("storeForce", &SetVelocity2dkkk::storeForce, kFieldIgnored, "Written only by a collision reaction no contact reaches: nothing stores into it.")
      .field("storeCollider", &SetVelocity2dkkk::storeCollider, kFieldIgnored, "Written only by a collision reaction no contact reaches: nothing stores into it.")
      .field("Friction", &SetVelocity2dkkk::Friction, "Speed taken away per second of frame time, unless noFriction (everyFrame only).")
      .field("nextFrameForce", &SetVelocity2dkkk::nextFrameForce, kFieldWritten, "One-shot impulse added every frame, then set back to zero (everyFrame only).")
      .field("velocityMagnitude", &SetVelocity2dkkk::velocityMagnitude, kFieldWritten, "Receives the speed after friction, every frame (everyFrame only).")
      .field("newVelocityFsm", &SetVelocity2dkkk::newVelocityFsm, "The input velocity each frame starts from (everyFrame only).")
      .field("Velocity", &SetVelocity2dkkk::Velocity, "The velocity given to the body, kept with the action between entries (a vector3; z is dropped).")
      .field("VelocityV2", &SetVelocity2dkkk::VelocityV2, kFieldIgnored, "Accepted for old content; no step reads or writes it.")
      .field("noFriction", &SetVelocity2dkkk::noFriction, "On: friction is skipped.")
      .field("cantMove", &SetVelocity2dkkk::cantMove, "On: Velocity becomes zero each frame.")
      .field("force", &SetVelocity2dkkk::force, kFieldIgnored, "Written only by a collision reaction no contact reaches: nothing stores into it.")
      .field("otherBallForce", &SetVelocity2dkkk::otherBallForce, kFieldIgnored, "Written only by a collision reaction no contact reaches: nothing stores into it.")
      .build();
}

// Velocity is left alone here, as are the other parameters: only the target and the mode go back
// to their defaults.
void SetVelocity2dkkk::Reset() {
  gameObject = FsmOwnerDefault::owner();
  everyFrame = false;
}

// Asks the machine for physics steps, which OnFixedUpdate needs to pass the velocity on.
void SetVelocity2dkkk::Init() { fsm().handleFixedUpdate(); }

void SetVelocity2dkkk::OnEnter() {
  DoSetVelocity();
  if (!everyFrame) Finish();
}

// Reached only with everyFrame; the body is not looked at, so the impulse is consumed even
// when there is no body to give the result to.
void SetVelocity2dkkk::OnUpdate() {
  // The previous Velocity is not an input, so nothing builds up from frame to frame: an impulse
  // shows in this frame's result and is gone from the next, unless newVelocityFsm carries it.
  Velocity = frameVelocity(newVelocityFsm, nextFrameForce, noFriction, Friction, velocityMagnitude, cantMove,
                           Time::deltaTime());
}

void SetVelocity2dkkk::OnFixedUpdate() {
  DoSetVelocity();
  // Matters when everyFrame is switched off while the state runs: the body gets Velocity one last
  // time, then the action finishes.
  if (!everyFrame) Finish();
}

void SetVelocity2dkkk::DoSetVelocity() {
  Rigidbody2D* rb = UpdateCache(gameObject);
  // Without a body Velocity stays as it is, so a body found at a later step still receives it.
  if (!rb) return;
  Rigidbody2D& body = *rb;
  body.velocity = Velocity.xy();
  body.angularVelocity = 0;
}

void SetVelocity2dkkk::CollisionEnter2D(const Collision2D& c) {
  if (!c.gameObject || !c.gameObject->alive()) return;
  storeCollider.setValue(c.gameObject);
  storeForce.setValue(c.relativeVelocity.magnitude());
  const ContactPoint2D* first = c.contact(0);
  // The body is looked up only when there is a contact to bounce off; the collider and the contact
  // speed above are stored either way.
  Rigidbody2D* rb = first ? UpdateCache(gameObject) : nullptr;
  if (!rb) return;  // nothing to bounce off, or no body
  Vector3 body = rb->velocity.get();
  Vector3 n{first->normal.x, first->normal.y, 0};
  Vector3 r = Vector3::Reflect(body.normalized(), n);
  // Direction and speed are kept apart so the bounce keeps the body's speed. A body moving at (3,
  // -4) onto a floor with normal (0, 1) has speed 5 and direction (0.6, -0.8), reflected to (0.6,
  // 0.8), which makes force (3, 4, 0).
  float speed = body.magnitude();
  force.setValue(r * speed);
  Velocity = r;
  // The push runs against the normal at the body's full speed, whatever the angle of contact: (0,
  // -5, 0) in the same example.
  otherBallForce.setValue(Vector3{-n.x * speed, -n.y * speed, 0});
}

}  // namespace kestrane
