// `kestrane graph`: a scene's machines as DOT, without running anything.
#include <gtest/gtest.h>

#include "app/kestrane_in_process.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// Runs the graph command in-process and checks the DOT text it prints and the exit status it
// returns. The first test pins the whole output for the basic scene. Others write a small scene
// into a temporary folder and look for single lines, so unrelated output can change without
// failing them. Node ids start with the machine's number (m0, m1), which the label lines leave
// out, and components that send events get ids starting with c:.
TEST(Graph, OneClusterPerMachineWithStatesAndLabelledTransitions) {
  CommandResult r = kestraneCommand({"graph", "Level", "--content", scenePath("basic")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Comparing the whole text also fixes the order: start point, states, transitions and any-state
  // edges sit inside the cluster, and the button's node comes after it closes. RESET appears
  // twice, in bold from the any point and dashed from the button.
  const std::string expected =
      "digraph \"Level\" {\n"
      "  node [shape=box, style=rounded];\n"
      "  subgraph \"cluster_0\" {\n"
      "    label=\"Ball/Motion\";\n"
      "    \"m0:(start)\" [shape=point, width=0.12];\n"
      "    \"m0:(start)\" -> \"m0:s:Move\";\n"
      "    \"m0:s:Move\" [label=\"Move\"];\n"
      "    \"m0:s:Bounce\" [label=\"Bounce\"];\n"
      "    \"m0:s:Move\" -> \"m0:s:Bounce\" [label=\"HIT\"];\n"
      "    \"m0:(any)\" [shape=point, width=0.08, xlabel=\"any state\"];\n"
      "    \"m0:(any)\" -> \"m0:s:Move\" [label=\"RESET\", style=bold];\n"
      "  }\n"
      // The scene's button sends RESET to the ball's machine.
      "  \"c:Button:Button\" [label=\"Button (Button)\", shape=note];\n"
      "  \"c:Button:Button\" -> \"m0:s:Move\" [label=\"RESET\", style=dashed, color=blue, constraint=false];\n"
      "}\n";
  EXPECT_EQ(r.out, expected);
}

TEST(Graph, MachinesWithSameStateNamesStayApartAndNamesAreQuoted) {
  TempContent c;
  // Both machines have a state called Idle, so only the m0 and m1 prefixes keep their nodes apart.
  // C sits under B to show that a label carries the full object path.
  c.scene("Main", R"({"objects": [
      {"name": "A", "components": [{"type": "Fsm", "name": "Say \"hi\"", "states": [{"name": "Idle"}]}]},
      {"name": "B", "children": [{"name": "C", "components": [
        {"type": "Fsm", "name": "M", "start": "Idle",
         "states": [{"name": "Idle", "transitions": {"GO": "Idle"}}]}]}]}]})");
  CommandResult r = kestraneCommand({"graph", "Main", "--content", c.dir()});
  ASSERT_EQ(r.status, 0) << r.err;
  // Past the C++ escapes, the output searched for holds a backslash before each quote of the name,
  // as a DOT string needs.
  EXPECT_NE(r.out.find("label=\"A/Say \\\"hi\\\"\";"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"m0:s:Idle\" [label=\"Idle\"];"), std::string::npos);
  EXPECT_NE(r.out.find("label=\"B/C/M\";"), std::string::npos);
  EXPECT_NE(r.out.find("\"m1:s:Idle\" -> \"m1:s:Idle\" [label=\"GO\"];"), std::string::npos);
}

TEST(Graph, NeedsAKnownScene) {
  CommandResult r = kestraneCommand({"graph", "Nope", "--content", scenePath("basic")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "kestrane: no scene \"Nope\" in " + scenePath("basic") + "/scenes (scenes: Boot, Level)\n");
  // Leaving out the scene name gives the same status as an unknown one.
  EXPECT_EQ(kestraneCommand({"graph", "--content", scenePath("basic")}).status, 2);
}

TEST(Graph, EventsSentBetweenMachinesAreDottedEdgesToWhereTheyLead) {
  TempContent c;
  c.scene("Main", R"({"objects": [
      {"name": "Switch", "components": [{"type": "Fsm", "name": "S", "states": [
        {"name": "Wait", "actions": [{"type": "SendEvent", "sendEvent": "OPEN",
                                      "eventTarget": {"object": "Door", "fsm": "D"}}]}]}]},
      {"name": "Door", "components": [{"type": "Fsm", "name": "D", "states": [
        {"name": "Shut", "transitions": {"OPEN": "Open"}}, {"name": "Open", "transitions": {"CLOSE": "Shut"}}]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Close", "components": [
        {"type": "Button", "onClick": [{"object": "Door", "fsm": "D", "event": "CLOSE"}]}]}]}]})");
  CommandResult r = kestraneCommand({"graph", "Main", "--content", c.dir()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The edge ends at Open, not at Shut where the event is received, because D's OPEN transition
  // leads from Shut to Open.
  EXPECT_NE(r.out.find("  \"m0:s:Wait\" -> \"m1:s:Open\" [label=\"OPEN\", style=dashed, color=blue, constraint=false];\n"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  \"c:Canvas/Close:Button\" [label=\"Canvas/Close (Button)\", shape=note];\n"), std::string::npos)
      << r.out;
  // The search text stops after the style, so this line does not pin the remaining attributes.
  EXPECT_NE(r.out.find("  \"c:Canvas/Close:Button\" -> \"m1:s:Shut\" [label=\"CLOSE\", style=dashed"), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace kestrane::test
