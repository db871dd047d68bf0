#pragma once
// An axis-aligned box in world space.
#include <algorithm>

#include "platform/engine/math.h"

namespace kestrane {

struct Bounds {
  Vector3 center, extents;
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  static Bounds fromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  // Grows to take in the point.
  void encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = fromMinMax(lo, hi);
  }
};

}  // namespace kestrane
