/*
 * Sweeps a circle through the 2D world from a start point worked out afresh for each cast, and
 * publishes what it meets to the machine's variables. OnEnter casts at once, and OnUpdate counts
 * frames down to the next cast. Both go through DoRaycast, which restarts the countdown, has
 * ComputeRayCastProperties turn the parameters into world values, casts, stores the results and
 * sends the event last. The countdown and the anchor's transform are kept in the action between
 * casts.
 */
#include "game/casting/circle_cast2d.h"

#include <cmath>
#include <limits>

#include "game/casting/cast_colors.h"
#include "platform/engine/game_object.h"
#include "platform/fsm/fsm.h"
#include "platform/physics2d/physics2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(CircleCast2d, Action) {
  return b.doc("Casts a circle ahead of an object and stores the hit's object, point, normal and distance, sending an event on a hit.").runs("On enter, then every repeatInterval frames (0: once on enter, then it finishes). Writes storeDidHit, and on a hit storeHitObject, storeHitPoint, storeHitCentroid, storeHitDirection, storeHitDirectionVector3, storeHitNormal, storeHitDistance, storeHitFraction and the machine's last 2D hit, then sends hitEvent.").base(FsmStateAction::Type())
      .field("fromGameObject", &CircleCast2d::fromGameObject, "The anchor object the circle starts from (none: fromPosition alone, in world space).")
      .field("fromPosition", &CircleCast2d::fromPosition, "Start point: an offset from the anchor with space Self, else the world point itself.")
      .field("direction", &CircleCast2d::direction, "Sweep direction: in the anchor's local frame with space Self, else in world space; none: the anchor's x axis.")
      .field("space", &CircleCast2d::space, "Self: fromPosition, direction and depths are relative to the anchor; World: they are world values.")
      .field("radius", &CircleCast2d::radius, "Radius of the swept circle, in world units.")
      .field("distance", &CircleCast2d::distance, "How far to sweep (negative: unlimited; 0: no cast).")
      .field("minDepth", &CircleCast2d::minDepth, "Lowest z of colliders that count (none: no limit).")
      .field("maxDepth", &CircleCast2d::maxDepth, "Highest z of colliders that count (none: no limit).")
      .field("hitEvent", &CircleCast2d::hitEvent, "Sent after a cast that hits.")
      .field("storeDidHit", &CircleCast2d::storeDidHit, kFieldWritten, "Receives whether the cast hit.")
      .field("storeHitObject", &CircleCast2d::storeHitObject, kFieldWritten, "Receives the object hit.")
      .field("storeHitPoint", &CircleCast2d::storeHitPoint, kFieldWritten, "Receives the point of contact.")
      .field("storeHitCentroid", &CircleCast2d::storeHitCentroid, kFieldWritten, "Receives the circle's centre at the moment of contact.")
      .field("storeHitDirection", &CircleCast2d::storeHitDirection, kFieldWritten, "Receives the sweep direction.")
      .field("storeHitDirectionVector3", &CircleCast2d::storeHitDirectionVector3, kFieldWritten, "Receives the sweep direction as a vector3.")
      .field("storeHitNormal", &CircleCast2d::storeHitNormal, kFieldWritten, "Receives the surface normal at the hit.")
      .field("storeHitDistance", &CircleCast2d::storeHitDistance, kFieldWritten, "Receives the distance swept to the hit.")
      .field("storeHitFraction", &CircleCast2d::storeHitFraction, kFieldWritten, "Receives the distance swept as a fraction of distance.")
      .field("repeatInterval", &CircleCast2d::repeatInterval, "Frames between casts after the first (0: cast only on enter).")
      .field("layerMask", &CircleCast2d::layerMask, "Layer numbers the cast hits (empty: every layer).")
      .field("invertMask", &CircleCast2d::invertMask, "On: hit every layer except those in layerMask.")
      .field("debugColor", &CircleCast2d::debugColor, kFieldIgnored, "Kept for content that sets it; --debug-draw draws circle sweeps in pink.")
      .field("debug", &CircleCast2d::debug, kFieldIgnored, "Kept for content that sets it; --debug-draw shows every cast.")
      .build();
}

// The hit's centroid, direction and direction vector stores keep what content gave them.
void CircleCast2d::Reset() {
  fromGameObject = {};
  fromPosition = {};
  direction = {};
  space = Space::Self;
  radius = 1.0f;
  distance = 1.0f;
  minDepth = {};
  maxDepth = {};
  hitEvent = {};
  storeDidHit = {};
  storeHitObject = {};
  storeHitPoint = {};
  storeHitNormal = {};
  storeHitDistance = {};
  storeHitFraction = {};
  // With an interval of 1 the countdown reaches 0 at every update, so the default is a cast on
  // each frame.
  repeatInterval = 1;
  layerMask.clear();
  invertMask = false;
  debugColor = Color{1, 0.92f, 0.016f, 1};
  debug = false;
}

void CircleCast2d::OnEnter() {
  DoRaycast();
  // An interval of 0 has to finish here: the first countdown step would take repeat from 0 to -1,
  // past the value that triggers a cast.
  if (repeatInterval.value() == 0) Finish();
}

// The countdown wraps rather than overflows: a negative interval never comes back to 0 in any
// run there can be, so it casts once on enter and never again.
void CircleCast2d::OnUpdate() {
  repeat = static_cast<int>(static_cast<unsigned>(repeat) - 1u);
  // With an interval of 3 the cast on enter sets repeat to 3, the next updates take it to 2, 1 and
  // 0, and the third one casts and sets it to 3 again.
  if (repeat == 0) DoRaycast();
}

// Fills all five outputs on every call, starting from neutral values, so nothing from the previous
// cast leaks into this one.
void CircleCast2d::ComputeRayCastProperties(Vector2& start, Vector2& dir, float& length, float& minZ, float& maxZ) {
  minZ = -Physics2D::Infinity;
  maxZ = Physics2D::Infinity;
  start = {};
  dir = {};
  // The stored anchor is replaced only when fromGameObject resolves to an object; otherwise the
  // one kept from an earlier cast goes on being used.
  if (GameObject* o = resolve(fromGameObject)) _transform.object = o;
  Transform* anchor = _transform.get();
  if (anchor) start += anchor->position().xy();
  if (!fromPosition.IsNone()) {
    // The offset is added along the world axes and does not turn with the anchor, unlike direction
    // below. With the anchor at (2, 3) and fromPosition (1, 0), Self starts at (3, 3) and World at
    // (1, 0). Without an anchor both give (1, 0), because start is still zero.
    if (space == Space::Self) start += fromPosition.value();
    else start = fromPosition.value();
  }
  const float d = distance.value();
  // Written as d >= 0 because a comparison with NaN is false, which sends NaN to the unlimited
  // branch along with the negatives.
  length = d >= 0 ? d : Physics2D::Infinity;  // negative or not a number: unlimited
  // Only the direction used without an anchor is normalized here; the vectors given with an anchor
  // go to the cast at the length they have. In Self space the anchor's full rotation is applied
  // before z is dropped, so a tilt out of the plane shortens the result.
  if (!anchor) dir = direction.value().normalized();
  else if (direction.IsNone()) dir = anchor->right().xy();
  else if (space == Space::Self) dir = (anchor->rotation() * Vector3(direction.value())).xy();
  else dir = direction.value();
  if (!minDepth.IsNone()) minZ = static_cast<float>(minDepth.value());
  if (!maxDepth.IsNone()) maxZ = static_cast<float>(maxDepth.value());
  // Depth limits move with the anchor only in Self space: an anchor at z 5 with minDepth -1 gives
  // a lowest z of 4. A limit set to none must stay infinite, hence the second check on each.
  if (anchor && space == Space::Self) {
    const float z = anchor->position().z;
    if (!minDepth.IsNone()) minZ += z;
    if (!maxDepth.IsNone()) maxZ += z;
  }
}

void CircleCast2d::DoRaycast() {
  // The rhythm goes on even when nothing is cast.
  repeat = repeatInterval.value();
  // True only for a distance of zero, since no float lies between 0 and denorm_min. The return
  // comes before any store, so storeDidHit and the machine's last hit keep the values of the
  // previous cast.
  if (std::fabs(distance.value()) < std::numeric_limits<float>::denorm_min()) return;
  ComputeRayCastProperties(_start, _direction, _length, _minDepth, _maxDepth);
  const LayerMask mask{layerListToMask(layerMask, invertMask.value())};
  RaycastHit2D hit;
  {
    // The inner block limits the debug colour to this one cast, so it is over before the event
    // below can set off other work.
    Physics2D::CastColor look(cast_colors::kCircleSweep);
    hit = Physics2D::CircleCast(_start, radius.value(), _direction, _length, mask, _minDepth, _maxDepth);
  }
  // Written on a miss too, so an empty hit replaces the machine's previous one. The stores after
  // the return are different: on a miss they keep the last hit's values, and storeDidHit tells
  // whether they are current.
  fsm().lastRaycastHit2D = hit;
  storeDidHit.setValue(static_cast<bool>(hit));
  if (!hit) return;
  storeHitObject.setValue(Ref<GameObject>(hit.gameObject()));
  storeHitPoint.setValue(hit.point);
  storeHitCentroid.setValue(hit.centroid);
  storeHitDirection.setValue(_direction);
  storeHitDirectionVector3.setValue(Vector3(_direction));
  storeHitNormal.setValue(hit.normal);
  storeHitDistance.setValue(hit.distance);
  storeHitFraction.setValue(hit.fraction);
  // Sent after every store is filled, so that whatever reacts to the event reads this hit and not
  // the one before.
  SendEvent(hitEvent);
}

}  // namespace kestrane
