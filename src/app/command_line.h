#pragma once
// `kestrane` as a function, so that tests run it in-process: arguments without the program name,
// output and messages to the given streams; returns the exit status (0 done, 2 bad content or
// arguments, 1 anything else).
#include <ostream>
#include <string>
#include <vector>

namespace kestrane {

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runCommand(int argc, char** argv);

}  // namespace kestrane
