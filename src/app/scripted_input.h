#pragma once
// `run --input FILE`: pointer moves, presses and releases at given frames, so that buttons and
// pointer-following can be played headless and the same way every time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace kestrane {

class InputState;

struct ScriptedInputEvent {
  int64_t frame = 0;
  bool movesPointer = false;
  Vector2 pointer;     // screen pixels, origin at the bottom left
  int press = -1;      // button pressed in this frame, -1 none
  int release = -1;    // button released in this frame, -1 none
  bool back = false;   // the Back key goes down in this frame
  // When given, `frame` counts the frames of this scene from its first (1), each time it
  // becomes the active scene; otherwise the frames of the run.
  std::string scene;
};

class ScriptedInput {
 public:
  // An input file is at most this large (a few hundred thousand lines).
  static constexpr size_t kMaxInputFileBytes = 16u << 20;
  // One JSON object a line: {"frame": 30, "pointer": [540, 960], "press": 0}; blank lines and
  // lines starting with '#' are skipped. Throws UsageError naming the file and line.
  static ScriptedInput read(const std::string& file);
  static ScriptedInput parse(const std::string& text, const std::string& file);
  // Starts the input's frame and applies what the script gives for this frame: `frame` of the
  // run, and the frame of the active scene `scene` that began at `sceneFirstFrame`.
  void apply(int64_t frame, InputState& in, const std::string& scene = {}, int64_t sceneFirstFrame = 1);
  const std::vector<ScriptedInputEvent>& events() const { return events_; }

 private:
  std::vector<ScriptedInputEvent> events_;  // in frame order, the run's frames
  std::vector<ScriptedInputEvent> sceneEvents_;  // in frame order, frames of their scene
  size_t next_ = 0;
};

}  // namespace kestrane
