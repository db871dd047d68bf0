#pragma once
// What frame-time code reads; inside a physics step Δt is the step's length.
#include "platform/engine/engine.h"

namespace kestrane {

struct Time {
  static float deltaTime() {
    const TimeState& t = engine().time;
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
  }
  static float frameDeltaTime() { return engine().time.deltaTime; }
  static float fixedDeltaTime() { return engine().time.fixedDeltaTime; }
  static float time() { return static_cast<float>(engine().time.time); }
  static float timeSinceLevelLoad() {
    const TimeState& t = engine().time;
    return static_cast<float>(t.time - t.levelLoadTime);
  }
  static int64_t frameCount() { return engine().time.frameCount; }
};

}  // namespace kestrane
