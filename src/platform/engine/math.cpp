/*
 * Builds, combines, applies and takes apart rotations held as quaternions. Euler() is a product of
 * three AngleAxis() turns, and eulerAngles() undoes that product in the same axis order, so the
 * two must change together. Angles are degrees outside and radians inside.
 */
#include "platform/engine/math.h"

#include "platform/engine/det_math.h"

namespace kestrane {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = detmath::sin(half);
  return {n.x * s, n.y * s, n.z * s, detmath::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // z first, then x, then y: q = qy * qx * qz
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): rotation matrix R = Ry Rx Rz.
  float m12 = 2 * (y * z - w * x);  // row 1, column 2
  float sx = -m12;
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float ax = detmath::asin(sx);
  float ay, az;
  // From about 89.2 degrees of x on, y and z turn about nearly the same axis and cannot be told
  // apart: the whole turn goes to y, and z is 0.
  if (std::fabs(sx) < 0.9999f) {
    ay = detmath::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    az = detmath::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {
    ay = detmath::atan2(-(2 * (x * z - w * y)), 1 - 2 * (y * y + z * z));
    az = 0;
  }
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
  return {wrap(ax * kRad2Deg), wrap(ay * kRad2Deg), wrap(az * kRad2Deg)};
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  // The short form of q * v * conjugate(q); it holds for a unit quaternion.
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m <= kNormalizeEpsilon) return identity();
  return {x / m, y / m, z / m, w / m};
}

}  // namespace kestrane
