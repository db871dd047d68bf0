#pragma once
// Surface of a 3D collider: how it rubs and how it bounces.
#include "platform/engine/surface_material.h"

namespace kestrane {

struct Surface3D {
  static constexpr float kDefaultFriction = 0.6f;
  static constexpr const char* kName = "physic material";
};
using PhysicMaterial = SurfaceMaterial<Surface3D>;

}  // namespace kestrane
