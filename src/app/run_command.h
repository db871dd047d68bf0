#pragma once
// `kestrane run`: the game headless, frame by frame, from the first scene (or SCENE).
#include <cstdint>
#include <string>

#include "app/commands.h"
#include "app/render_options.h"

namespace kestrane {

struct RunOptions {
  std::string scene;  // empty: the project's first scene
  std::string content = KESTRANE_CONTENT_DIR;
  int64_t frames = -1;  // -1: until the content quits or the time limit
  uint64_t seed = 0;
  std::string dump;   // end state as JSON
  std::string trace;  // one JSON line per machine event
  std::string input;  // scripted pointer input, JSON lines
  RenderOptions render;  // --screenshot, --debug-draw
};

// Without --frames a run stops after this much game time.
inline constexpr double kRunTimeLimit = 10.0;

int runGame(const RunOptions& options, CommandIO& io);

class ContentFolder;
// After a frame: empty, or the error that stops the run (exit 2) because more pairs of 2D
// colliders touched than the world allows, naming the scene file.
std::string crowdedPhysicsError(const ContentFolder& folder);

}  // namespace kestrane
