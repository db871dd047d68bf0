#pragma once
// What run and play share about pictures: --screenshot FILE and --debug-draw.
#include <string>

namespace CLI {
class App;
}

namespace kestrane {

struct RenderOptions {
  std::string screenshot;  // the last frame as PNG
  bool debugDraw = false;  // colliders, contacts and casts over the frame
};

void addRenderOptions(CLI::App& sub, RenderOptions& o);
// A file that --screenshot may write (nothing to check when empty); UsageError otherwise.
void requireWritable(const std::string& screenshot);
// Before the first frame: the screenshot file must be writable (UsageError otherwise), frames
// are drawn as they pass when a screenshot is wanted, and the debug view is switched.
void beginRendering(const RenderOptions& o);
// After the last frame: writes the screenshot; a failure throws, naming the file.
void finishRendering(const RenderOptions& o);

}  // namespace kestrane
