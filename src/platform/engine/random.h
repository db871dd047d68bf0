#pragma once
// Seeded random numbers: the same seed gives the same run.
#include <cstdint>

#include "platform/engine/math.h"

namespace kestrane {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { setSeed(seed); }
  void setSeed(uint64_t seed);
  uint32_t next();
  float value();                       // [0, 1]
  float Range(float min, float max);   // [min, max]
  int Range(int min, int max);         // [min, max), min when max <= min
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();

 private:
  uint64_t s_[2];
};

}  // namespace kestrane
