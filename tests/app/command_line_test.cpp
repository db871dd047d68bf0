// The command line: subcommands, options and what bad arguments give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/kestrane_in_process.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

TEST(CommandLine, BadArgumentsGiveStatusTwoAndOneMessage) {
  // Each row is what follows the program's name; the empty one gives no subcommand at all. The
  // long numbers sit just past a limit: 9223372036854775808 is one more than a signed 64-bit
  // integer holds, 18446744073709551616 one more than an unsigned one, and 2147483648 one more
  // than a signed 32-bit one.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"fly"},
      {"run", "--frames", "-3"},
      {"run", "--frames", "many"},
      {"run", "--seed", "x"},
      // Numbers the option cannot hold are refused, not saturated or wrapped.
      {"run", "--frames", "99999999999999999999"},
      {"run", "--frames", "9223372036854775808"},
      {"run", "--seed", "-1"},
      {"run", "--seed", "18446744073709551616"},
      {"run", "--seed", "+5"},
      {"play", "--frames", "2147483648"},
      {"run", "--bogus"},
      {"check", "--content"},
  };
  for (const auto& args : cases) {
    CommandResult r = kestraneCommand(args);
    std::string shown;
    // The rows have no names, so a failure shows the arguments themselves.
    for (const std::string& a : args) shown += a + " ";
    EXPECT_EQ(r.status, 2) << shown;
    // A bad argument is told under the program's name, where an error in content starts with the
    // path of the file.
    EXPECT_EQ(r.err.rfind("kestrane: ", 0), 0u) << shown << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
  }
}

TEST(CommandLine, HelpIsNotAnError) {
  CommandResult r = kestraneCommand({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* sub : {"run", "check", "graph"}) EXPECT_NE(r.out.find(sub), std::string::npos);
  r = kestraneCommand({"run", "--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* opt : {"--content", "--frames", "--seed", "--dump", "--trace"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST(CommandLine, UnknownSceneOrUnwritableOutputIsABadArgument) {
  CommandResult r = kestraneCommand({"run", "Nowhere", "--content", scenePath("basic")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "kestrane: no scene \"Nowhere\" in " + scenePath("basic") + "/scenes (scenes: Boot, Level)\n");
  // Relies on there being no folder /nonexistent, so that the file cannot be created.
  r = kestraneCommand({"run", "--content", scenePath("basic"), "--frames", "1", "--dump", "/nonexistent/d.json"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "kestrane: --dump: cannot write /nonexistent/d.json\n");
  // A refused run prints no summary either.
  EXPECT_EQ(r.out, "");
  r = kestraneCommand({"run", "--content", scenePath("basic"), "--frames", "1", "--trace", "/nonexistent/t"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "kestrane: --trace: cannot write /nonexistent/t\n");
}

TEST(CommandLine, CheckNamesWhatItChecked) {
  CommandResult r = kestraneCommand({"check", "--content", scenePath("basic")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ok: project.json and 2 scenes (Boot, Level)\n");
  r = kestraneCommand({"check", "Level", "--content", scenePath("basic")});
  EXPECT_EQ(r.out, "ok: project.json and 1 scene (Level)\n");
  // One unknown scene refuses the whole check, so the sound Level beside it gets no "ok" line.
  r = kestraneCommand({"check", "Level", "Lvel", "--content", scenePath("basic")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
}

TEST(CommandLine, TheBinaryRunsTheSameCommand) {
  TempContent out;
  // Both streams go into the same file, so the comparison below also shows that nothing was
  // written as an error.
  std::string command = std::string(KESTRANE_BINARY) + " check --content " + scenePath("basic") + " >" +
                        out.path("o") + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readFile(out.path("o")), "ok: project.json and 2 scenes (Boot, Level)\n");
  command = std::string(KESTRANE_BINARY) + " run Nowhere --content " + scenePath("basic") + " 2>/dev/null";
  int status = std::system(command.c_str());
  // system() returns a wait status and not the exit code. WEXITSTATUS means something only if the
  // process ended by itself, so that is checked first.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace kestrane::test
