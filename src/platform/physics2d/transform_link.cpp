#include "platform/physics2d/transform_link.h"

#include <cmath>

#include "platform/engine/det_math.h"

namespace kestrane {

namespace {

bool turnsOnlyInPlane(const Quaternion& q) { return q.x == 0 && q.y == 0; }

float planarAngle(const Quaternion& q) {
  if (turnsOnlyInPlane(q)) return 2 * detmath::atan2(q.z, q.w);
  Vector3 right = q * Vector3{1, 0, 0};
  return detmath::atan2(right.y, right.x);
}

Vector2 rotate(Vector2 v, float cs, float sn) { return {cs * v.x - sn * v.y, sn * v.x + cs * v.y}; }

}  // namespace

PlanarPose planarPose(const Transform& t) {
  Vector3 p = t.position();
  return {p.x, p.y, planarAngle(t.rotation())};
}

void writePlanarPose(Transform& t, const PlanarPose& from, const PlanarPose& to) {
  writePlanarPose(t, from, to, !t.gameObject().parent());
}

void writePlanarPoseInFull(Transform& t, const PlanarPose& from, const PlanarPose& to, bool root) {
  if (to.x != from.x || to.y != from.y) {
    if (root) {
      t.setLocalPosition({to.x, to.y, t.localPosition().z});  // the world's place is the local one
    } else {
      Vector3 p = t.position();
      t.setPosition({to.x, to.y, p.z});
    }
  }
  if (to.angle != from.angle) {
    // A root object's rotation is its local one: read and written without reaching its object.
    Quaternion q = root ? t.localRotation() : t.rotation();
    if (turnsOnlyInPlane(q)) {
      // Box2D's angle grows with every turn; within one turn the quaternion keeps w >= 0.
      float a = std::remainder(to.angle, 6.2831853f);
      const Quaternion turned{0, 0, detmath::sin(a * 0.5f), detmath::cos(a * 0.5f)};
      if (root) t.setLocalRotation(turned);
      else t.setRotation(turned);
    } else {
      float turn = (to.angle - planarAngle(q)) * kRad2Deg;
      t.setRotation(Quaternion::AngleAxis(turn, {0, 0, 1}) * q);
    }
  }
}

Affine2D localToWorld(const Transform& t) {
  Quaternion q = t.rotation();
  Vector3 s = t.lossyScale();
  Vector3 p = t.position();
  Vector3 ex = q * Vector3{s.x, 0, 0};
  Vector3 ey = q * Vector3{0, s.y, 0};
  return {ex.x, ey.x, ex.y, ey.y, p.x, p.y};
}

Affine2D localToBodyFrame(const GameObject& colliderObject, const GameObject& bodyObject) {
  const Transform& ct = colliderObject.transform();
  if (&colliderObject == &bodyObject && turnsOnlyInPlane(ct.rotation())) {
    // The body's frame is the object's own, less its scale: exact, so no drift as it spins.
    Vector3 s = ct.lossyScale();
    return {s.x, 0, 0, s.y, 0, 0};
  }
  Affine2D w = localToWorld(ct);
  PlanarPose body = planarPose(bodyObject.transform());
  float cs = detmath::cos(-body.angle), sn = detmath::sin(-body.angle);
  Vector2 ex = rotate(w.column(0), cs, sn);
  Vector2 ey = rotate(w.column(1), cs, sn);
  Vector2 t = rotate(Vector2{w.tx - body.x, w.ty - body.y}, cs, sn);
  return {ex.x, ey.x, ex.y, ey.y, t.x, t.y};
}

}  // namespace kestrane
