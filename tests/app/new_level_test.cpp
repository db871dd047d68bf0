// `kestrane new LEVEL` writes a starter level that passes check with no warning and plays: its
// ball bounces in the box and the counter shows the hits. It never writes over a level, and a
// name that could reach another folder is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

TEST(NewLevel, AStarterLevelPassesCheckAndCountsItsHits) {
  TempContent c;
  CommandResult r = kestraneCommand({"new", "Starter", "--content", c.dir()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(c.path("project.json")));
  r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ok: project.json and 1 scene (Starter)\n");
  r = kestraneCommand({"run", "Starter", "--content", c.dir(), "--frames", "200", "--dump", c.path("end.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dump = readFile(c.path("end.json"));
  EXPECT_EQ(dump.find("\"Hits: 0\""), std::string::npos) << "the ball hit no wall in 200 frames";
  EXPECT_NE(dump.find("\"Hits: "), std::string::npos);
  // A second level joins the project as it is.
  r = kestraneCommand({"new", "Second", "--content", c.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("project.json"), std::string::npos) << r.out;
}

TEST(NewLevel, NeverWritesOverALevelOrOutsideScenes) {
  TempContent c;
  c.scene("Kept", R"({"format": 1, "objects": []})");
  for (const char* name : {"Kept", "../Escape", "a/b", "", "dots.json"}) {
    SCOPED_TRACE(name);
    CommandResult r = kestraneCommand({"new", name, "--content", c.dir()});
    EXPECT_EQ(r.status, 2) << r.out;
  }
  EXPECT_EQ(readFile(c.path("scenes/Kept.json")), R"({"format": 1, "objects": []})");
  EXPECT_FALSE(std::filesystem::exists(c.path("Escape.json")));
}

}  // namespace
}  // namespace kestrane::test
