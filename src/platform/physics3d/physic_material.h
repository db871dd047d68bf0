#pragma once
// Surface of a 3D collider: how it rubs and how it bounces.
#include "platform/engine/describe.h"

namespace kestrane {

struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0;
  bool operator==(const PhysicMaterial&) const = default;
};

// Written as {"friction": F, "bounciness": B} (either key may be left out), or null for the default.
KESTRANE_DECLARE_CODEC(PhysicMaterial);

}  // namespace kestrane
