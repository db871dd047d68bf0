// The shipped Crates level: crates land on the floor and knock into the layered wall, targets
// and each other, the fountain's particles hit the targets, and the run's summary counts each
// kind of hit; the same seed gives the same counts.
#include <gtest/gtest.h>

#include <regex>

#include "app/kestrane_in_process.h"

namespace kestrane::test {
namespace {

int summaryCount(const std::string& out, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("\n" + label + ": ([0-9]+)\n"))) return -1;
  return std::stoi(m[1]);
}

TEST(ShippedCrates, EveryKindOfHitIsCountedAndTheCountsAgree) {
  CommandResult r = kestraneCommand({"run", "Crates", "--frames", "300", "--seed", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  const int floor = summaryCount(r.out, "floor hits"), layer = summaryCount(r.out, "layer hits");
  const int either = summaryCount(r.out, "tag or layer hits"), both = summaryCount(r.out, "tag and layer hits");
  const int particles = summaryCount(r.out, "particle hits");
  EXPECT_GE(floor, 6) << r.out;  // six crates come down, some more than once
  EXPECT_GT(layer, 0) << r.out;
  EXPECT_GT(both, 0) << r.out;
  EXPECT_GT(particles, 0) << r.out;
  // Every hit on the bumper layer counts for "tag or layer" too; "tag and layer" is a part of it.
  EXPECT_GE(either, layer) << r.out;
  EXPECT_LE(both, layer) << r.out;

  CommandResult again = kestraneCommand({"run", "Crates", "--frames", "300", "--seed", "3"});
  EXPECT_EQ(again.out, r.out);
}

}  // namespace
}  // namespace kestrane::test
