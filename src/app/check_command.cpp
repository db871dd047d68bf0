#include <CLI/CLI.hpp>
#include <memory>

#include "app/action_lint.h"
#include "app/beam_lint.h"
#include "app/commands.h"
#include "app/content_session.h"
#include "app/scene_lint.h"

namespace kestrane {

namespace {

struct CheckOptions {
  std::vector<std::string> scenes;  // empty: every scene
  std::string content = KESTRANE_CONTENT_DIR;
};

int check(const CheckOptions& o, CommandIO& io) {
  ContentSession session(o.content);
  ContentFolder& folder = session.folder();
  const std::vector<std::string>& names = o.scenes.empty() ? folder.sceneNames() : o.scenes;
  for (const std::string& name : names) session.requireScene(name);
  // Every error of every scene first, each on a line of its own.
  size_t errors = 0;
  std::vector<bool> loads;
  std::vector<std::vector<std::string>> setupWarnings;
  for (const std::string& name : names) {
    setupWarnings.emplace_back();
    std::vector<std::string> found = folder.check(name, &setupWarnings.back());
    for (const std::string& e : found) io.err << e << '\n';
    errors += found.size();
    loads.push_back(found.empty());
  }
  // Then the warnings of the scenes that load: a scene that does not is broken, not dead, and
  // its warnings would mostly tell its errors again.
  size_t warnings = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!loads[i]) continue;
    const std::string& name = names[i];
    const std::string file = folder.sceneFile(name);
    const std::shared_ptr<const json> document = folder.document(name);  // as the build read it
    const json& scene = *document;
    std::vector<LintWarning> found = lintScene(scene, file, folder.project().settings.tags);
    for (LintWarning& w : lintBeamTargets(scene, file, folder.project().settings.layers)) found.push_back(std::move(w));
    for (LintWarning& w : lintActions(scene, file)) found.push_back(std::move(w));
    for (const LintWarning& w : found) {
      io.out << "warning: " << w.str() << '\n';
      ++warnings;
    }
    // What the actions' own set-up checks say ("Need GameObject"): such a state never finishes.
    for (const std::string& w : setupWarnings[i]) {
      io.out << "warning: " << w << '\n';
      ++warnings;
    }
  }
  if (errors) return kExitBadInput;
  io.out << "ok: project.json and " << names.size() << (names.size() == 1 ? " scene" : " scenes");
  for (size_t i = 0; i < names.size(); ++i) io.out << (i ? ", " : " (") << names[i] << (i + 1 == names.size() ? ")" : "");
  if (warnings) io.out << ", " << warnings << (warnings == 1 ? " warning" : " warnings");
  io.out << '\n';
  return kExitDone;
}

}  // namespace

Command addCheckCommand(CLI::App& app) {
  auto o = std::make_shared<CheckOptions>();
  CLI::App* sub = app.add_subcommand("check", "load and validate project.json and scenes without running them");
  sub->add_option("SCENE", o->scenes, "scenes to check (default: every scene)");
  addContentOption(*sub, o->content);
  return {sub, [o](CommandIO& io) { return check(*o, io); }};
}

}  // namespace kestrane
