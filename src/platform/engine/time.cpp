/*
 * Reads the engine's TimeState afresh on each call and keeps no state of its own.
 */
#include "platform/engine/time.h"

#include "platform/engine/engine.h"

namespace kestrane {

float Time::deltaTime() {
  const TimeState& t = engine().time;
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::frameDeltaTime() { return engine().time.deltaTime; }
float Time::fixedDeltaTime() { return engine().time.fixedDeltaTime; }
float Time::time() { return static_cast<float>(engine().time.time); }
// Subtracts while both times are still double, so a short interval keeps its precision late in a
// long run.
float Time::timeSinceLevelLoad() {
  const TimeState& t = engine().time;
  return static_cast<float>(t.time - t.levelLoadTime);
}
int64_t Time::frameCount() { return engine().time.frameCount; }

}  // namespace kestrane
