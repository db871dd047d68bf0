/*
 * Turns an argument list into one subcommand's run and its exit status. Every subcommand registers
 * with a fresh parser first, the parse fills the options they bound, and the one that was parsed
 * runs after the types and the summary are set up. Standard exceptions from the run end here as a
 * message on err and a status.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/commands.h"
#include "app/game_summary.h"
#include "app/register_all.h"
#include "platform/engine/describe.h"
#include "platform/engine/engine.h"
#include "platform/render/play_window.h"

namespace kestrane {

namespace {

using CommandAdder = Command (*)(CLI::App&);
constexpr CommandAdder kCommands[] = {addRunCommand,   addPlayCommand,  addCheckCommand, addGraphCommand,
                                      addTypesCommand, addSchemaCommand, addScoresCommand,
                                      addLevelsCommand, addNewCommand};

// Nothing of one command's run may reach into the next one made in the same process.
struct EngineHooksGuard {
  // Being a destructor, this also runs when the command throws.
  ~EngineHooksGuard() {
    if (playWindowRunsOn()) return;  // the page plays on after the command has returned
    engine().log.echo = nullptr;
    engine().trace = nullptr;
    engine().scenes.setSource(nullptr);
  }
};

}  // namespace

// dir must already hold its default, which is captured here for the help text, and must outlive
// the parse, which writes to it.
void addContentOption(CLI::App& sub, std::string& dir) {
  sub.add_option("--content", dir, "content folder (project.json, scenes/, sprites/, ...)")
      ->type_name("DIR")
      ->capture_default_str();
}

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Kestrane: runs, checks and inspects the game's content", "kestrane"};
  // Exactly one subcommand: none at all is a parse error and ends in exit 2.
  app.require_subcommand(1);
  std::vector<Command> commands;
  for (CommandAdder add : kCommands) commands.push_back(add(app));
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // the parser takes them last first
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e, out, err);  // --help
    err << "kestrane: " << e.what() << " (kestrane --help lists the commands and options)\n";
    return kExitBadInput;
  }
  CommandIO io{out, err};
  EngineHooksGuard guard;
  try {
    registerAllTypes();
    installGameSummary();
    for (Command& c : commands)
      if (c.sub->parsed()) return c.run(io);
    return kExitFailure;
  } catch (const ContentError& e) {
    err << e.what() << '\n';
    return kExitBadInput;
  } catch (const UsageError& e) {
    // UsageError is itself a std::exception, so its handler must come before the general one,
    // which would return 1.
    err << "kestrane: " << e.what() << '\n';
    return kExitBadInput;
  } catch (const std::exception& e) {
    err << "kestrane: " << e.what() << '\n';
    return kExitFailure;
  }
}

int runCommand(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return runCommand(args, std::cout, std::cerr);
}

}  // namespace kestrane
