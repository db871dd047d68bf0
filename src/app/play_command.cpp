#include <CLI/CLI.hpp>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>

#include "app/commands.h"
#include "app/content_session.h"
#include "app/hot_reload.h"
#include "app/inspector.h"
#include "app/number_option.h"
#include "app/pointer_readout.h"
#include "app/render_options.h"
#include "app/run_command.h"
#include "app/run_summary.h"
#include "app/scripted_input.h"
#include "app/service_overlay.h"
#include "platform/audio/audio_output.h"
#include "platform/engine/engine.h"
#include "platform/render/play_window.h"
#include "platform/render/render_system.h"
#include "platform/services/service_loop.h"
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
  std::string input;
  bool inspect = false;
  int inspectPort = 0;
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
  // Answers from other threads land when they come: the window's frames never wait for them.
  serviceLoop().setPacedByGameTime(false);
  installPointerReadout();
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
  PlayOptions window{o.frames, o.render.screenshot, "Kestrane - " + scene, {}, {}, {}, {}};
  Inspector inspector;
  if (o.inspect) {
    std::string why;
    if (!inspector.start(static_cast<uint16_t>(o.inspectPort), why)) throw std::runtime_error(why);
    inspector.listen();
    window.runFrame = [&inspector] { return inspector.runFrame(); };
    io.out << "inspector: http://127.0.0.1:" << inspector.port() << "/" << std::endl;
  }
  // A scripted run plays the file's pointer instead of the window's, the same way every time.
  ScriptedInput script;
  if (!o.input.empty()) {
    script = ScriptedInput::read(o.input);
    // Lines given for a scene count its frames from the frame it became active, as in `run`.
    window.script = [&script](int64_t frame, InputState& in) {
      const SceneManager& scenes = engine().scenes;
      script.apply(frame, in, scenes.activeScene(), scenes.activeSinceFrame());
    };
  }
  window.onKey = [](const std::string& key) {
    if (key == "F2") togglePointerReadout();
  };
  io.out << "F2 shows where the pointer is, in screen pixels and world units\n";
  HotReload reload(o.content, [&io, render, &inspector, &o] {
    echoLog(io.out);
    if (o.inspect) inspector.listen();
    beginRendering(render);
    RenderSystem& rs = renderSystem();  // what the window set up, undone by the engine's reset
    rs.drawEveryFrame = true;
    rs.pointerEachFrame = true;
    installLinkOpener(true);
    installServiceOverlay();
    installPointerReadout();
  });
  // A pile of colliders past the world's limit ends the game as it ends a run: exit 2, naming
  // the scene.
  std::string crowded;
  window.betweenFrames = [&reload, &crowded, &session, &inspector, &o] {
    reload.poll();
    if (o.inspect) inspector.poll();
    if (crowded.empty()) crowded = crowdedPhysicsError(session.folder());
    if (!crowded.empty()) engine().application.Quit();
  };
  // Without a device the game plays on silently, after one warning.
  audioOutput().open();
  e.scenes.LoadScene(scene);
  std::string error;
  std::string stopped;
  const bool ok = runPlayWindow(window, error, &stopped);
  if (ok && playWindowRunsOn()) return kExitDone;  // the page runs the frames: nothing is undone
  audioOutput().close();
  serviceLoop().setPacedByGameTime(true);
  e.log.echo = nullptr;
  finishRendering(render);
  if (!ok) throw std::runtime_error(error);
  if (!crowded.empty()) throw ContentError(crowded);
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
  sub->add_flag("--inspect", o->inspect,
                "serve a live view of the machines on 127.0.0.1 (the address is printed): pause, step, send events");
  sub->add_option("--inspect-port", o->inspectPort, "port of the live view (default: a free one)")
      ->type_name("PORT")
      ->check(CLI::Range(0, 65535));
  sub->add_option("--input", o->input, "play the pointer from FILE instead of the window's (as run --input)")
      ->type_name("FILE");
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
