#pragma once
// A 2D affine map, x' = a x + b y + tx, y' = c x + d y + ty: how a collider's local outline lands
// in the frame of the body that carries it (rotation, scale and placement of child objects).
#include <cmath>

#include "platform/engine/math.h"

namespace kestrane {

struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 operator()(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Vector2 column(int i) const { return i == 0 ? Vector2{a, c} : Vector2{b, d}; }
  // How much a radius grows: the longer of the two axes, as a circle keeps its roundness.
  float radiusScale() const { return std::fmax(column(0).magnitude(), column(1).magnitude()); }

  // Equal up to the rounding that recomputing the same placement each step leaves behind.
  bool near(const Affine2D& o) const {
    auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * (1 + std::fabs(x) + std::fabs(y)); };
    return close(a, o.a) && close(b, o.b) && close(c, o.c) && close(d, o.d) && close(tx, o.tx) && close(ty, o.ty);
  }
};

}  // namespace kestrane
