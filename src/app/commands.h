#pragma once
// The subcommands of `kestrane`. Each adds itself and its options to the parser and returns the
// action that runs it once the arguments are parsed; a new subcommand is a new add function and
// one line in the table of command_line.cpp.
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

namespace kestrane {

struct CommandIO {
  std::ostream& out;
  std::ostream& err;
};

using CommandAction = std::function<int(CommandIO&)>;

struct Command {
  CLI::App* sub;  // parsed() tells whether this is the one asked for
  CommandAction run;
};

// Bad arguments found after parsing (an unknown scene, a file that cannot be written): exit 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadInput = 2;

Command addRunCommand(CLI::App& app);
Command addCheckCommand(CLI::App& app);
Command addGraphCommand(CLI::App& app);
Command addPlayCommand(CLI::App& app);
Command addTypesCommand(CLI::App& app);
Command addSchemaCommand(CLI::App& app);
Command addScoresCommand(CLI::App& app);
Command addLevelsCommand(CLI::App& app);
Command addNewCommand(CLI::App& app);

// --content DIR, shared by the subcommands that read content.
void addContentOption(CLI::App& sub, std::string& dir);

}  // namespace kestrane
