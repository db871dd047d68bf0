#pragma once
// Axes a 3D body may not move along or turn about. Games in the plane of play freeze the
// position's z and the turns about x and y, so that bodies stay flat.
#include <cstdint>

#include "platform/engine/describe.h"

namespace kestrane {

struct RigidbodyConstraints {
  enum Bit : uint8_t {
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  };
  uint8_t bits = 0;
  bool has(Bit b) const { return (bits & b) == b; }
  bool operator==(const RigidbodyConstraints&) const = default;
};

// Written as an array of names ("FreezePositionZ", "FreezeRotationX", ..., or the groups
// "FreezePosition", "FreezeRotation", "FreezeAll"), or [] for none.
KESTRANE_DECLARE_CODEC(RigidbodyConstraints);

}  // namespace kestrane
