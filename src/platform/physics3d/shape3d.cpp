/*
 * Applies an object's scale to a collider shape. Sizes come out non-negative, while the centre
 * takes the signed scale, so mirroring moves it across.
 */
#include "platform/physics3d/shape3d.h"

#include <algorithm>
#include <cmath>

namespace kestrane {

Shape3D Shape3D::scaled(Vector3 scale) const {
  const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  Shape3D out = *this;
  out.center = Vector3::Scale(center, scale);
  switch (kind) {
    case Kind::Sphere: out.radius = std::fabs(radius) * std::max({s[0], s[1], s[2]}); break;
    case Kind::Box: out.size = {std::fabs(size.x) * s[0], std::fabs(size.y) * s[1], std::fabs(size.z) * s[2]}; break;
    case Kind::Capsule: {
      const int d = std::clamp(direction, 0, 2);
      out.direction = d;
      // With direction 1 and scale (2, 3, -4), the radius is multiplied by 4 and the height by 3.
      out.radius = std::fabs(radius) * std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
      out.height = std::fabs(height) * s[d];
      break;
    }
  }
  return out;
}

}  // namespace kestrane
