// Content that passes the checks but does harm while it runs: objects destroyed inside their own
// contacts, inside a proxy's delivery and under a running routine; values the physics cannot
// hold; shapes edited away; events sent round many machines. Each run ends normally, with the
// summary, and says what it refused once. The sanitised build runs these too.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/kestrane_in_process.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct FaultScene {
  std::string scene;
  std::vector<std::string> saysOnce;  // log lines the run writes exactly once
};

TEST(FaultScenes, RunToTheEndAndSayOnceWhatTheyRefused) {
  const std::vector<FaultScene> cases = {
      {"DestroyedInContact", {}},
      {"DestroyedWhileWatched", {}},
      {"LoaderDestroyedWhileLoading", {}},
      {"OutOfReach",
       {"warning: Physics: Runaway was given a position", "warning: Physics: Speeder was given a position",
        "warning: Physics: Wall was given a position"}},
      {"ShapeEditedAway", {"warning: CircleCollider2D on Ball has no shape the physics can use"}},
  };
  for (const FaultScene& f : cases) {
    SCOPED_TRACE(f.scene);
    CommandResult r = kestraneCommand({"run", f.scene, "--content", scenePath("faults"), "--frames", "90"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("stopped: frames\n"), std::string::npos) << r.out;
    for (const std::string& line : f.saysOnce) EXPECT_EQ(occurrences(r.out, line), 1u) << line << "\n" << r.out;
    EXPECT_EQ(occurrences(r.out, "error: "), 0u) << r.out;
  }
}

TEST(FaultScenes, EventLoopsRoundManyMachinesEndTheFrameWithOneErrorNamingThem) {
  // 200 machines answer an event by changing state and sending it on: in a ring, each to the
  // next (every machine stays under its own limit, the nesting does not), or to every machine.
  struct Loop {
    std::string kind;
    std::string target;  // %d: the next machine's number
    std::string names;   // the start of the machines the error names
  };
  const std::vector<Loop> loops = {
      {"ring", R"({"object": "M%d"})", "M0/Echo, M1/Echo, M2/Echo"},
      {"broadcast", R"("broadcast")", "M0/Echo"},
  };
  const int machines = 200;
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.kind);
    std::string objects;
    for (int i = 0; i < machines; ++i) {
      std::string target = loop.target;
      if (size_t at = target.find("%d"); at != std::string::npos) target.replace(at, 2, std::to_string((i + 1) % machines));
      std::string send = R"([{"type": "SendEvent", "eventTarget": )" + target + R"(, "sendEvent": "GO"}])";
      objects += std::string(i ? "," : "") + R"({"name": "M)" + std::to_string(i) +
                 R"(", "components": [{"type": "Fsm", "name": "Echo",
        "states": [{"name": "A", "actions": )" + send + R"(, "transitions": {"GO": "B"}},
                   {"name": "B", "actions": )" + send + R"(, "transitions": {"GO": "A"}}]}]})";
    }
    TempContent c;
    c.scene("Main", R"({"objects": [)" + objects + "]}");
    CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--frames", "3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("stopped: frames\n"), std::string::npos);
    ASSERT_EQ(occurrences(r.out, "error: "), 1u) << r.out.substr(0, 2000);
    size_t at = r.out.find("error: Fsm");
    ASSERT_NE(at, std::string::npos) << r.out;
    std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_NE(line.find(" in one frame"), std::string::npos) << line;
    EXPECT_NE(line.find("every machine stopped until the next frame (machines that changed state in it: " + loop.names),
              std::string::npos)
        << line;
  }
}

}  // namespace
}  // namespace kestrane::test
