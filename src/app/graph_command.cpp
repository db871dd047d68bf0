/*
 * Prints the state machines of one scene as DOT text without running it: the scene is built into
 * staging, drawn from its staged objects and thrown away.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "app/commands.h"
#include "app/content_session.h"
#include "app/machine_graph.h"
#include "platform/engine/engine.h"

namespace kestrane {

namespace {

struct GraphOptions {
  std::string scene;
  std::string content = KESTRANE_CONTENT_DIR;
};

int graph(const GraphOptions& o, CommandIO& io) {
  ContentSession session(o.content);
  session.requireScene(o.scene);
  // Built into staging only: no hook runs, so nothing but the graph is printed.
  std::unique_ptr<SceneBuild> build = session.folder().startBuild(o.scene);
  build->buildAll();
  io.out << machineGraph(o.scene, build->objects());
  // Comes after the drawing, which still reads the staged objects.
  engine().discardStaged();
  return kExitDone;
}

}  // namespace

Command addGraphCommand(CLI::App& app) {
  // Shared with the returned lambda, because CLI11 keeps references to these fields and fills them
  // when it parses, after this function has returned.
  auto o = std::make_shared<GraphOptions>();
  CLI::App* sub = app.add_subcommand("graph", "print a scene's state machines as a Graphviz DOT graph");
  sub->add_option("SCENE", o->scene, "scene whose machines to draw")->required();
  addContentOption(*sub, o->content);
  return {sub, [o](CommandIO& io) { return graph(*o, io); }};
}

}  // namespace kestrane
