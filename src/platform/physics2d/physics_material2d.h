#pragma once
// Surface of a 2D collider: how it rubs and how it bounces.
#include "platform/engine/surface_material.h"

namespace kestrane {

struct Surface2D {
  static constexpr float kDefaultFriction = 0.4f;
  static constexpr const char* kName = "physics material";
};
using PhysicsMaterial2D = SurfaceMaterial<Surface2D>;

}  // namespace kestrane
