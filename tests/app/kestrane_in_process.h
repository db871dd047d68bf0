#pragma once
// Runs the `kestrane` command in-process and keeps what it printed.
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace kestrane::test {

struct CommandResult {
  int status;
  std::string out;
  std::string err;
};

inline CommandResult kestraneCommand(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = runCommand(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace kestrane::test
