#pragma once
// Surface of a 2D collider: how it rubs and how it bounces.
#include "platform/engine/describe.h"

namespace kestrane {

struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;
  bool operator==(const PhysicsMaterial2D&) const = default;
};

// Written as {"friction": F, "bounciness": B} (either key may be left out), or null for the default.
KESTRANE_DECLARE_CODEC(PhysicsMaterial2D);

}  // namespace kestrane
