// The game loop of a headless run, timed inside the process so that starting it and loading the
// content do not count: built natively (build/bench_web_loop) and for Node
// (build-web/bench_web_loop.js), and compared by bench/web_ratio.mjs. The first frames are run
// untimed (the scene loads; in WebAssembly the engine's optimising compiler takes over).
// usage: bench_web_loop CONTENT SCENE FRAMES [WARM-UP]
//        bench_web_loop --check WHAT RATIO TARGET [WHAT RATIO TARGET ...]
// The second form is how web_ratio.mjs holds its figures to their targets: it exits non-zero
// under KESTRANE_BENCH_STRICT=1 when a ratio is over its target, as every bench does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_env.h"

#include "app/content_session.h"
#include "app/register_all.h"
#include "app/render_options.h"
#include "platform/engine/engine.h"
#include "platform/services/link_opener.h"

namespace {

int checkTargets(int argc, char** argv) {
  bench::Targets targets;
  for (int i = 2; i + 2 < argc; i += 3) {
    char* end = nullptr;
    const double ratio = std::strtod(argv[i + 1], &end);
    const bool number = end != argv[i + 1] && *end == '\0';
    // A figure that could not be measured counts as over its target.
    targets.check(argv[i], number ? ratio : 1e300, std::strtod(argv[i + 2], nullptr));
  }
  return targets.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--check") return checkTargets(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_web_loop CONTENT SCENE FRAMES [WARM-UP]\n"
                         "       bench_web_loop --check WHAT RATIO TARGET [WHAT RATIO TARGET ...]\n");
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
