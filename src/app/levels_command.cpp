// kestrane levels: every mode's levels in order, each with its state at every difficulty, read
// from the progress store.
#include <CLI/CLI.hpp>
#include <memory>

#include "app/commands.h"
#include "app/content_session.h"
#include "game/arcade/level_catalog.h"
#include "platform/services/progress_store.h"

namespace kestrane {

namespace {

// Indexed by the difficulty number that is also passed to the catalog and the store, so the order
// matters.
constexpr const char* kDifficulties[] = {"easy", "normal", "hard"};

int printLevels(const std::string& content, CommandIO& io) {
  ContentSession session(content);
  LevelCatalog catalog;
  std::string error;
  if (!catalog.load(content, error)) {
    io.err << "kestrane: " << error << '\n';
    return kExitBadInput;
  }
  // Every listed scene goes to the session before the store is opened or anything is printed.
  for (const CatalogLevel& l : catalog.levels()) session.requireScene(l.scene);
  const std::string path = progressDatabasePath();
  ProgressStore store;
  if (!store.open(path, error)) {
    io.err << "kestrane: cannot read the progress store " << path << ": " << error << '\n';
    return kExitFailure;
  }
  io.out << "store: " << path << '\n';
  if (catalog.levels().empty()) io.out << "no levels (no levels.json)\n";
  for (const CatalogLevel& l : catalog.levels()) {
    io.out << l.mode << ' ' << l.number << ' ' << l.scene;
    for (int d = 0; d < 3; ++d) {
      io.out << "  " << kDifficulties[d] << ": ";
      // The store is handed to the catalog as well, so the lock state can depend on recorded
      // progress. A locked difficulty skips the lookup below, but the row goes on to the next one.
      if (!catalog.unlocked(l, d, &store)) {
        io.out << "locked";
        continue;
      }
      const LevelProgress p = store.level(l.mode, l.scene, d);
      io.out << "unlocked";
      // The score and stars are printed only after a win; an unlocked level not yet won shows just
      // "unlocked".
      if (p.won) io.out << " best " << p.best << " stars " << p.stars;
    }
    io.out << '\n';
  }
  return kExitDone;
}

}  // namespace

Command addLevelsCommand(CLI::App& app) {
  // Shared with the returned callback, which runs after this function has ended and reads the
  // option's value then.
  auto content = std::make_shared<std::string>(KESTRANE_CONTENT_DIR);
  CLI::App* sub = app.add_subcommand("levels", "list every mode's levels in order, locked or unlocked with the best score");
  addContentOption(*sub, *content);
  return {sub, [content](CommandIO& io) { return printLevels(*content, io); }};
}

}  // namespace kestrane
