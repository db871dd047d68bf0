/*
 * Adds the `run` subcommand and plays the game without a window behind it. The parsed options
 * reach the loop through a shared object; the loop steps frames until the content quits or a frame
 * or time limit is met, then writes the dump, screenshot and summary. Too many touching 2D
 * colliders end the run with an exception instead, before any of those are written.
 */
#include "app/run_command.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <limits>
#include <memory>

#include "app/content_session.h"
#include "app/number_option.h"
#include "app/run_summary.h"
#include "app/scripted_input.h"
#include "app/world_dump.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/render/render_system.h"
#include "platform/services/link_opener.h"

namespace kestrane {

Command addRunCommand(CLI::App& app) {
  // The parser writes into these fields after this function has returned, so they live on the
  // heap; the returned lambda holds a share that keeps them alive.
  auto o = std::make_shared<RunOptions>();
  CLI::App* sub = app.add_subcommand("run", "run the game headless and report its end state");
  sub->add_option("SCENE", o->scene, "scene to start in (default: firstScene of project.json)");
  addContentOption(*sub, o->content);
  sub->add_option("--frames", o->frames, "frames to run (default: until the content quits or 10 s of game time)")
      ->type_name("N")
      ->check(wholeNumberUpTo(std::numeric_limits<int64_t>::max()));
  sub->add_option("--seed", o->seed, "seed of the random numbers")
      ->type_name("S")
      ->capture_default_str()
      ->check(wholeNumberUpTo(std::numeric_limits<uint64_t>::max()));
  sub->add_option("--dump", o->dump, "write the end state as JSON to FILE")->type_name("FILE");
  sub->add_option("--trace", o->trace, "write one JSON line per machine event to FILE")->type_name("FILE");
  sub->add_option("--input", o->input, "pointer moves, presses and releases by frame, one JSON line each")
      ->type_name("FILE");
  addRenderOptions(*sub, o->render);
  return {sub, [o](CommandIO& io) { return runGame(*o, io); }};
}

// Returns null when the option was not given. Opening truncates, so an existing file is emptied
// even if the run fails later.
static std::unique_ptr<std::ofstream> openOutput(const std::string& file, const char* option) {
  if (file.empty()) return nullptr;
  auto f = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
  if (!*f) throw UsageError(std::string(option) + ": cannot write " + file);
  return f;
}

// Returns the message instead of throwing, because its callers differ: `runGame` throws at once,
// while the play window has to close first.
std::string crowdedPhysicsError(const ContentFolder& folder) {
  if (!Physics2DWorld::instance().crowded()) return {};
  return folder.sceneFile(engine().scenes.activeScene()) + ": expected at most " +
         std::to_string(Physics2DWorld::kMaxTouchingPairs) + " pairs of 2D colliders touching at once (more touched in frame " +
         std::to_string(engine().time.frameCount) + ")";
}

int runGame(const RunOptions& options, CommandIO& io) {
  ContentSession session(options.content);
  const std::string scene = session.sceneOrFirst(options.scene);
  session.validateAll();
  session.startEngine();
  installLinkOpener(false);

  auto trace = openOutput(options.trace, "--trace");
  if (trace) engine().trace = [f = trace.get()](const std::string& line) { *f << line << '\n'; };
  // Checked before the run, so that a long run does not end in an unwritable file.
  openOutput(options.dump, "--dump");
  ScriptedInput input;
  if (!options.input.empty()) input = ScriptedInput::read(options.input);
  beginRendering(options.render);
  renderSystem().pointerEachFrame = !options.input.empty();  // buttons hear it as in the window

  Engine& e = engine();
  // Seeded before the scene loads, so that random numbers drawn during loading follow the seed
  // too.
  e.random.setSeed(options.seed);
  echoLog(io.out);
  e.scenes.LoadScene(scene);

  std::string stopped;
  for (;;) {
    // The stop conditions are tested before the step, so `--frames 0` runs no frame at all. When
    // several hold at once, quitting is the reason reported.
    if (e.application.quitRequested) {
      stopped = "quit";
      break;
    }
    if (options.frames >= 0 && e.time.frameCount >= options.frames) {
      stopped = "frames";
      break;
    }
    // Summed frame times can land just short of the limit; the margin lets 9.9999999 count as 10
    // and spares an extra frame.
    if (options.frames < 0 && e.time.time >= kRunTimeLimit - 1e-6) {
      stopped = "time limit";
      break;
    }
    // The frame about to run, as the log numbers it, and of the scene active as it begins.
    input.apply(e.time.frameCount + 1, e.input, e.scenes.activeScene(), e.scenes.activeSinceFrame());
    e.step();
    if (std::string crowded = crowdedPhysicsError(session.folder()); !crowded.empty()) throw ContentError(crowded);
  }
  // Detached before the closing work, so that later log lines do not mix with the summary on the
  // same stream.
  e.log.echo = nullptr;
  if (trace) trace->flush();
  if (!options.dump.empty()) writeWorldDump(options.dump);
  renderSystem().pointerEachFrame = false;
  finishRendering(options.render);
  printSummary(io.out, stopped);
  return kExitDone;
}

}  // namespace kestrane
