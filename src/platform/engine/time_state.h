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
  // Game time runs at this share of the frame's length: 0 pauses it (no physics steps, Δt 0),
  // 1 is normal. A scene load sets it back to 1. The pointer and the UI go on either way.
  float timeScale = 1;
  float unscaledDeltaTime = 0;   // the frame's length before timeScale
  int64_t frameCount = 0;
  bool inFixedStep = false;
  double accumulator = 0;
};

}  // namespace kestrane
