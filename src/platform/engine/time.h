#pragma once
// Frame and physics-step clocks.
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

// What frame-time code reads; inside a physics step Δt is the step's length.
struct Time {
  static float deltaTime();
  static float frameDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static float timeSinceLevelLoad();
  static int64_t frameCount();
};

}  // namespace kestrane
