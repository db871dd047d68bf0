#pragma once
// The engine's clocks.
#include <cstdint>

namespace kestrane {

struct TimeState {
  double time = 0;               // seconds since the run started
  float deltaTime = 0;           // length of the current frame
  float fixedDeltaTime = 0.02f;  // length of one physics step
  float maximumDeltaTime = 0.3333f;
  double levelLoadTime = 0;      // time at which the active scene was loaded
  int64_t frameCount = 0;
  bool inFixedStep = false;
  double accumulator = 0;
};

}  // namespace kestrane
