// The fast ways the frame runs play the same game as the plain ones: the machines' direct rows
// and cells against every action through its virtual hooks, and the physics' sync of what changed
// against a sync of everything before every step. Every shipped level, run both ways with the
// same seed, leaves the same dump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/kestrane_in_process.h"
#include "platform/fsm/action.h"
#include "platform/physics2d/physics2d_world.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// Runs the scene in a child process that starts from this one's state, so that both ways start
// from the same place (ids handed out before, say, decide the order of contacts).
std::string dumpOf(const std::string& scene, const std::string& file, const std::function<void()>& setUp) {
  const pid_t child = fork();
  if (child == 0) {
    setUp();
    CommandResult r = kestraneCommand({"run", scene, "--frames", "400", "--seed", "7", "--dump", file});
    _exit(r.status);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scene << " did not run";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FastPaths, EveryShippedSceneLeavesTheSameDumpBothWays) {
  struct Way {
    const char* name;
    std::function<void()> plain;
  };
  const Way ways[] = {
      {"virtual hooks instead of direct rows", [] { FsmStateAction::useDirectRows(false); }},
      {"a sync of everything before every step", [] { Physics2DWorld::instance().syncEverythingEachStep(true); }},
  };
  TempContent out;
  // Not the menu: its network check is answered by the wall clock, so that its dump differs from
  // run to run however the frame runs.
  for (const char* scene : {"Level1", "Bumpers", "Crates", "Effects", "Beam"}) {
    const std::string fast = dumpOf(scene, out.path(std::string(scene) + ".json"), [] {});
    ASSERT_GT(fast.size(), 100u) << scene;
    for (const Way& w : ways) {
      SCOPED_TRACE(std::string(scene) + ", " + w.name);
      const std::string plain = dumpOf(scene, out.path(std::string(scene) + "-plain.json"), w.plain);
      if (plain == fast) continue;
      size_t at = 0;
      while (at < plain.size() && at < fast.size() && plain[at] == fast[at]) ++at;
      const size_t from = at > 200 ? at - 200 : 0;
      ADD_FAILURE() << "the dumps differ from byte " << at << ":\n  plain: " << plain.substr(from, 400)
                    << "\n  fast:  " << fast.substr(from, 400);
    }
  }
}

}  // namespace
}  // namespace kestrane::test
