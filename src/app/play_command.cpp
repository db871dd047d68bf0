#include <CLI/CLI.hpp>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>

#include "app/commands.h"
#include "app/content_session.h"
#include "app/hot_reload.h"
#include "app/number_option.h"
#include "app/render_options.h"
#include "app/run_summary.h"
#include "app/service_overlay.h"
#include "platform/audio/audio_output.h"
#include "platform/engine/engine.h"
#include "platform/render/play_window.h"
#include "platform/render/render_system.h"
#include "platform/services/link_opener.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <sstream>

#include "platform/services/browser_share.h"
#endif

namespace kestrane {

namespace {

struct PlayCommandOptions {
  std::string scene;
  std::string content = KESTRANE_CONTENT_DIR;
  uint64_t seed = 0;
  int frames = -1;
  RenderOptions render;
};

int play(const PlayCommandOptions& o, CommandIO& io) {
#ifdef __EMSCRIPTEN__
  // In the browser the page runs the frames after this call has returned to it, so the session
  // lives as long as the page.
  ContentSession& session = *new ContentSession(o.content);
#else
  ContentSession session(o.content);
#endif
  const std::string scene = session.sceneOrFirst(o.scene);
  session.validateAll();
  session.startEngine();
  installLinkOpener(true);
  installServiceOverlay();
#ifdef __EMSCRIPTEN__
  installBrowserShare();
#endif
  Engine& e = engine();
  e.random.setSeed(o.seed);
  echoLog(io.out);
  // The window writes the screenshot itself, from its own picture: what the player saw.
  requireWritable(o.render.screenshot);
  const RenderOptions render{"", o.render.debugDraw};
  beginRendering(render);
  PlayOptions window{o.frames, o.render.screenshot, "Kestrane - " + scene, {}};
  HotReload reload(o.content, [&io, render] {
    echoLog(io.out);
    beginRendering(render);
    RenderSystem& rs = renderSystem();  // what the window set up, undone by the engine's reset
    rs.drawEveryFrame = true;
    rs.pointerEachFrame = true;
    installLinkOpener(true);
    installServiceOverlay();
  });
  window.betweenFrames = [&reload] { reload.poll(); };
  // Without a device the game plays on silently, after one warning.
  audioOutput().open();
  e.scenes.LoadScene(scene);
  std::string error;
  std::string stopped;
  const bool ok = runPlayWindow(window, error, &stopped);
  audioOutput().close();
  e.log.echo = nullptr;
  finishRendering(render);
  if (!ok) throw std::runtime_error(error);
  printSummary(io.out, stopped);
  return kExitDone;
}

}  // namespace

Command addPlayCommand(CLI::App& app) {
  auto o = std::make_shared<PlayCommandOptions>();
  CLI::App* sub = app.add_subcommand("play", "play the game in a window; the pointer drives the input");
  sub->add_option("SCENE", o->scene, "scene to start in (default: firstScene of project.json)");
  addContentOption(*sub, o->content);
  sub->add_option("--seed", o->seed, "seed of the random numbers")
      ->type_name("S")
      ->capture_default_str()
      ->check(wholeNumberUpTo(std::numeric_limits<uint64_t>::max()));
  sub->add_option("--frames", o->frames, "close the window after N frames (default: when it is closed)")
      ->type_name("N")
      ->check(wholeNumberUpTo(std::numeric_limits<int>::max()));
  addRenderOptions(*sub, o->render);
  return {sub, [o](CommandIO& io) { return play(*o, io); }};
}

}  // namespace kestrane

#ifdef __EMSCRIPTEN__
// The page's view of the run so far: the summary a native play prints when the window closes.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kestrane_summary() {
  static std::string text;
  std::ostringstream out;
  kestrane::printSummary(out, "playing");
  text = out.str();
  return text.c_str();
}
#endif
