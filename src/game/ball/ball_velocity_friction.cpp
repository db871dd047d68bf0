#include "game/ball/ball_velocity_friction.h"

#include <cstddef>
#include <cstdint>

#include "game/core/ball_math.h"
#include "platform/engine/time.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/pass_rows.h"

namespace kestrane {

// Every ball runs this every physics step: the passes call it directly, from its cells.
const FsmPassRows BallVelocityFriction::kRows = FsmPassRows::of<BallVelocityFriction>();

KESTRANE_DESCRIBE(BallVelocityFriction, Action) {
  return b.doc("Drives a 2D rigid body's velocity every physics step: impulse, one-shot factor, flattening, friction, spin cancelled.").runs("On enter and every physics step while everyFrame is on (without it, once on enter). Writes the target's 2D body velocity (spin cancelled), speed, CurrentVelocityV2, CurrentVelocityV3, nextFrameForce (back to zero) and FloatToMultiply (back to 1).").base(FsmStateAction::Type())
      .field("gameObject", &BallVelocityFriction::gameObject, "The object whose Rigidbody2D is driven (default: the machine's own object).")
      .field("speed", &BallVelocityFriction::speed, kFieldWritten, "Receives the speed after friction and pinning.")
      .field("Friction", &BallVelocityFriction::Friction, "Speed taken away per second of frame time, unless noFriction.")
      .field("noFriction", &BallVelocityFriction::noFriction, "On: friction is skipped.")
      .field("cantMove", &BallVelocityFriction::cantMove, "On: the body is stopped (velocity zero).")
      .field("nextFrameForce", &BallVelocityFriction::nextFrameForce, kFieldWritten, "One-shot impulse added to the body's velocity, then set back to zero.")
      .field("FloatToMultiply", &BallVelocityFriction::FloatToMultiply, kFieldWritten, "One-shot factor applied after the impulse, then set back to 1 (0 left in it stops the ball once).")
      .field("CurrentVelocityV2", &BallVelocityFriction::CurrentVelocityV2, kFieldWritten, "Receives the velocity written to the body, as a vector2.")
      .field("CurrentVelocityV3", &BallVelocityFriction::CurrentVelocityV3, kFieldWritten, "Receives the velocity written to the body, as a vector3 (z = 0).")
      .field("everyFrame", &BallVelocityFriction::everyFrame, "On: repeat every physics step; off: run once on enter and finish.")
      .build();
}

void BallVelocityFriction::Reset() {
  gameObject = FsmOwnerDefault::owner();
  everyFrame = false;
}

void BallVelocityFriction::Init() { fsm().handleFixedUpdate(); }

void BallVelocityFriction::bindCells(Cells& c) {
  nextFrameForce.mirrorTo(c.nextFrameForce);
  CurrentVelocityV3.mirrorTo(c.CurrentVelocityV3);
  speed.mirrorTo(c.speed);
  Friction.mirrorTo(c.Friction);
  FloatToMultiply.mirrorTo(c.FloatToMultiply);
  noFriction.mirrorTo(c.noFriction);
  cantMove.mirrorTo(c.cantMove);
  CurrentVelocityV2.mirrorTo(c.CurrentVelocityV2);
}

void BallVelocityFriction::OnEnter() {
  Cells& c = cells();
  c.ownerTarget = gameObject.isOwner();
  if (Rigidbody2D* rb = body()) drive(*this, *rb);
  if (!everyFrame) Finish();
}

void BallVelocityFriction::OnFixedUpdate() {
  if (Rigidbody2D* rb = body()) drive(*this, *rb);
  if (!everyFrame) Finish();
}

// A step reads the first two lines of the record and no more.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(BallVelocityFriction::Cells, body) + offsetof(ComponentCache<Rigidbody2D>, component) +
                      sizeof(void*) + sizeof(uint64_t) <=
                  BallVelocityFriction::Cells::kHotBytes,
              "the body's pointer and check lie in the lines a step reads");
#pragma GCC diagnostic pop

// The own object's body, found before, without reaching the action; anything else (another
// target, a body not found yet or gone) the action looks up. Only a target that was the own
// object on entering the state is remembered as the own object's: any other is looked up at
// every step, and never remembered as the own object's, so no later step mistakes it for one.
Rigidbody2D* BallVelocityFriction::body(Cells& c) {
  if (Rigidbody2D* known = c.body.ownersComponent()) return known;
  auto* a = static_cast<BallVelocityFriction*>(c.action);
  return c.ownerTarget ? a->body() : c.body.find(a->resolve(a->gameObject));
}

// An action entered without everyFrame has finished in OnEnter and left the pass: a step from
// the cells always runs every step.
void BallVelocityFriction::FixedUpdateFrom(Cells& c) {
  if (Rigidbody2D* rb = body(c)) drive(c, *rb);
}

// The line of the body that the step reads and writes (rigidbody2d.h keeps it together), and
// the values of the variables it reads and writes.
void BallVelocityFriction::prefetchAhead(const Cells& c) {
  if (const Rigidbody2D* rb = c.body.component.last()) __builtin_prefetch(&rb->velocity);
  __builtin_prefetch(c.nextFrameForce.cell);
  __builtin_prefetch(c.FloatToMultiply.cell);
  __builtin_prefetch(c.speed.cell);
  __builtin_prefetch(c.CurrentVelocityV3.cell);
}

// The impulse goes in before the factor, so the factor scales it too; a target without a body
// consumes neither.
template <class Parameters>
void BallVelocityFriction::drive(Parameters& p, Rigidbody2D& body) {
  Vector3 v{body.velocity.x, body.velocity.y, 0};
  v += p.nextFrameForce.value();
  p.nextFrameForce.setValue(Vector3{});
  v *= p.FloatToMultiply.value();
  p.FloatToMultiply.setValue(1);
  v.z = 0;
  if (!p.noFriction.value()) v = applyFriction(v, p.Friction.value(), Time::deltaTime());
  if (p.cantMove.value()) v = Vector3{};
  p.speed.setValue(v.magnitude());
  p.CurrentVelocityV2.setValue(v.xy());
  p.CurrentVelocityV3.setValue(v);
  body.velocity = v.xy();
  body.angularVelocity = 0;
}

}  // namespace kestrane
