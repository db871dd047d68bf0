// The game loop of a headless run, timed inside the process so that starting it and loading the
// content do not count: built natively (build/bench_web_loop) and for Node
// (build-web/bench_web_loop.js), and compared by bench/web_ratio.mjs. The first frames are run
// untimed (the scene loads; in WebAssembly the engine's optimising compiler takes over).
// usage: bench_web_loop CONTENT SCENE FRAMES [WARM-UP]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/content_session.h"
#include "app/register_all.h"
#include "app/render_options.h"
#include "platform/engine/engine.h"
#include "platform/services/link_opener.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_web_loop CONTENT SCENE FRAMES [WARM-UP]\n");
    return 2;
  }
  using namespace kestrane;
  const long frames = std::atol(argv[3]);
  const long warmUp = argc > 4 ? std::atol(argv[4]) : 600;
  registerAllTypes();
  ContentSession session(argv[1]);
  session.startEngine();
  installLinkOpener(false);
  const RenderOptions render{};
  beginRendering(render);
  Engine& e = engine();
  e.random.setSeed(0);
  e.scenes.LoadScene(argv[2]);
  for (long i = 0; i < warmUp; ++i) e.step();
  const auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < frames; ++i) e.step();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%s, %ld frames after %ld: loop_ms: %.3f\n", e.scenes.activeScene().c_str(), frames, warmUp, ms);
  return 0;
}
