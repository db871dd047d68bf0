#include <CLI/CLI.hpp>
#include <memory>

#include "app/beam_lint.h"
#include "app/commands.h"
#include "app/content_session.h"
#include "app/scene_lint.h"
#include "platform/content/json_file.h"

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
  for (const std::string& name : names) folder.validate(name);
  size_t warnings = 0;
  for (const std::string& name : names) {
    const std::string file = folder.sceneFile(name);
    const json scene = readJsonFile(file);
    std::vector<LintWarning> found = lintScene(scene, file, folder.project().settings.tags);
    for (LintWarning& w : lintBeamTargets(scene, file)) found.push_back(std::move(w));
    for (const LintWarning& w : found) {
      io.out << "warning: " << w.str() << '\n';
      ++warnings;
    }
  }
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
