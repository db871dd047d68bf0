/*
 * Casts a single ray from a source object each frame and publishes what it met and how it would
 * bounce. The outputs are cleared before the cast and filled only on a hit, so a miss reads as no
 * distance, no object and a count of 0. The line's start is placed before the cast and its end
 * after it.
 */
#include "game/casting/raycast_reflection.h"

#include "game/casting/cast_colors.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(RaycastReflection, Component) {
  return b.doc("Casts one ray along the object's y axis every frame, publishes the bounce direction, distance and hit, and draws a line to it.").base(Component::Type())
      .field("goTransform", &RaycastReflection::goTransform)
      .field("inDirection", &RaycastReflection::inDirection)
      .field("nReflections", &RaycastReflection::nReflections)
      .field("nPoints", &RaycastReflection::nPoints)
      .field("reflection_layers", &RaycastReflection::reflection_layers)
      .field("distanceRays", &RaycastReflection::distanceRays)
      .field("raysLastHit", &RaycastReflection::raysLastHit)
      .field("raysHitNumber", &RaycastReflection::raysHitNumber)
      .field("enemyUse", &RaycastReflection::enemyUse)
      .build();
}

// A source the content names is kept; otherwise the ray starts from this object.
void RaycastReflection::Awake() {
  if (!goTransform.object.isSet()) goTransform.object = &gameObject();
  lineRenderer = gameObject().GetComponent<LineRenderer>();
}

void RaycastReflection::Update() {
  if (nReflections < 1) nReflections = 1;
  Transform* source = goTransform.get();
  if (!source) return;  // the source object has gone
  ray = {source->position().xy(), source->up().xy().normalized()};
  nPoints = nReflections;
  // The line is the content's to supply unless the object only needs the ray.
  LineRenderer* line = enemyUse ? nullptr : lineRenderer.get();
  if (line) {
    // The count is set before any vertex is written, since a position needs an existing slot.
    line->setPositionCount(nReflections);
    line->SetPosition(0, source->position());
  }
  distanceRays = 0;
  raysLastHit = nullptr;
  raysHitNumber = 0;
  {
    Physics2D::CastColor look(cast_colors::kReflectionRay);
    hit = Physics2D::Raycast(ray.origin, ray.direction, kLength, reflection_layers);
  }
  if (!hit) return;
  // A direction of (0.6, -0.8) meeting a normal of (0, 1) bounces to (0.6, 0.8). On a miss the
  // previous bounce stays.
  inDirection = Vector3::Reflect(Vector3(ray.direction), Vector3(hit.normal));
  ray = {hit.point, inDirection.xy().normalized()};
  raysHitNumber += 1;
  // The bounce and the hit count are already out; distance and object stay at their cleared
  // values.
  if (enemyUse) return;
  // With a count of 1 the line has only vertex 0, so it grows to 2 here to make room for the hit
  // at index 1.
  if (nReflections == 1) {
    nPoints += 1;
    if (line) line->setPositionCount(nPoints);
  }
  distanceRays += hit.distance;
  raysLastHit = hit.gameObject();
  if (line) line->SetPosition(1, Vector3(hit.point));
}

}  // namespace kestrane
