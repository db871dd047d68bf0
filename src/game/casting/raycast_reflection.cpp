/*
 * Each frame this resolves the source, clears the outputs, casts one ray and publishes what it
 * hit. Awake must run before Update, since it fills in the default source and looks up the line. A
 * miss leaves the distance and hit count at 0 and the hit object empty, while inDirection keeps
 * its last bounce.
 */
#include "game/casting/raycast_reflection.h"

#include "game/casting/cast_colors.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(RaycastReflection, Component) {
  return b.doc("Casts one ray along the object's y axis every frame, publishes the bounce direction, distance and hit, and draws a line to it.").base(Component::Type())
      .field("goTransform", &RaycastReflection::goTransform, "The ray's source; it casts along the source's local y axis (none: this object).")
      .field("inDirection", &RaycastReflection::inDirection, "Published every frame with a hit: the ray's direction reflected off the hit surface.")
      .field("nReflections", &RaycastReflection::nReflections, "Vertex count of the LineRenderer on this object (at least 1).")
      .field("nPoints", &RaycastReflection::nPoints, "Published: how many line vertices this frame used.")
      .field("reflection_layers", &RaycastReflection::reflection_layers, "Layers the ray hits.")
      .field("distanceRays", &RaycastReflection::distanceRays, "Published: distance to the hit (0 without one, or with enemyUse).")
      .field("raysLastHit", &RaycastReflection::raysLastHit, "Published: the object hit (none without a hit, or with enemyUse).")
      .field("raysHitNumber", &RaycastReflection::raysHitNumber, "Published: 1 when the ray hit this frame, else 0.")
      .field("enemyUse", &RaycastReflection::enemyUse, "On: only cast and publish inDirection; the line, distance and hit object are left alone.")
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
  // Leaving before the outputs are cleared means they all keep the last frame's values.
  if (!source) return;  // the source object has gone
  ray = {source->position().xy(), source->up().xy().normalized()};
  nPoints = nReflections;
  // The line is the content's to supply unless the object only needs the ray.
  LineRenderer* line = enemyUse ? nullptr : lineRenderer.get();
  if (line) {
    // The count is set before any vertex is written, so index 0 exists: nReflections is at least 1
    // here.
    line->setPositionCount(nReflections);
    line->SetPosition(0, source->position());
  }
  distanceRays = 0;
  raysLastHit = nullptr;
  raysHitNumber = 0;
  {
    // The braces end look's lifetime right after the cast.
    Physics2D::CastColor look(cast_colors::kReflectionRay);
    hit = Physics2D::Raycast(ray.origin, ray.direction, kLength, reflection_layers);
  }
  if (!hit) return;
  // For example, direction (0.6, 0.8) off a ceiling with normal (0, -1) gives (0.6, -0.8).
  inDirection = Vector3::Reflect(Vector3(ray.direction), Vector3(hit.normal));
  ray = {hit.point, inDirection.xy().normalized()};
  raysHitNumber += 1;
  // By now inDirection and raysHitNumber are already set, so enemyUse still reports both.
  if (enemyUse) return;
  // A one-vertex line has no index 1 for the hit point, so a hit raises the count from 1 to 2; the
  // next frame sets it back.
  if (nReflections == 1) {
    nPoints += 1;
    if (line) line->setPositionCount(nPoints);
  }
  distanceRays += hit.distance;
  raysLastHit = hit.gameObject();
  if (line) line->SetPosition(1, Vector3(hit.point));
}

}  // namespace kestrane
