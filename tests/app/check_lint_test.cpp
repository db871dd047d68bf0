// `check` warns about content that loads but cannot work: each warning names the file, the JSON
// path and what is wrong, and the check still passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// A machine on "A" (after A's other components, if any) whose states and transitions the cases
// fill in.
std::string machineScene(const std::string& states, const std::string& extraObjects = "",
                         const std::string& ownComponents = "") {
  return R"({"format": 1, "objects": [)" + extraObjects + R"({"name": "A", "components": [)" + ownComponents +
         R"({"type": "Fsm", "name": "Logic", "states": )" + states + "}]}]}";
}

TEST(CheckWarnings, DeadLevelsAreNamedWithFileAndPath) {
  struct Case {
    std::string scene;
    std::string warning;  // after "warning: <file>: "
  } cases[] = {
      {R"({"objects": []})", "top level: no \"format\""},
      {machineScene(R"([{"name": "S", "actions": [{"type": "Collision2dEventkkk", "collideTag": "Wal"}]}])"),
       "objects[0].components[0].states[0].actions[0].collideTag: \"Wal\" is no tag of project.json, so no object "
       "can carry it (tags: Untagged, Respawn, Finish, EditorOnly, MainCamera, Player, GameController, Wall); did "
       "you mean \"Wall\"?"},
      {machineScene(R"([{"name": "S", "actions": [{"type": "SendEvent", "sendEvent": "GO"}], "transitions": {"G0": "T"}},
                        {"name": "T"}])"),
       "objects[0].components[0].states[0].transitions.G0: nothing in the scene sends \"G0\", so this transition "
       "is never taken; did you mean \"GO\"?"},
      {machineScene(R"([{"name": "S"}, {"name": "Lost"}])"),
       "objects[0].components[0]: state \"Lost\" is never entered: it is not the start and no transition leads to it"},
      // What an action's own check of its set-up says: such a state never finishes.
      {machineScene(R"([{"name": "S", "actions": [{"type": "GameObjectShake2D"}]}])"),
       "objects[0].components[0].states[0].actions[0]: GameObjectShake2D: Need GameObject"},
      {machineScene(R"([{"name": "S", "actions": [{"type": "Collision2dEventkkk", "collideTag": "Wall"}]}])"),
       "objects[0].components[0].states[0].actions[0]: Collision2dEventkkk: A needs a Collider2D or a Rigidbody2D"},
  };
  for (const Case& k : cases) {
    TempContent c;
    c.scene("Main", k.scene, R"({"firstScene": "Main", "tags": ["Wall"]})");
    CommandResult r = kestraneCommand({"check", "--content", c.dir()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("warning: " + c.path("scenes/Main.json") + ": " + k.warning), std::string::npos)
        << "expected: " << k.warning << "\ngot:\n" << r.out;
  }
}

// The actions' own checks speak at each action's place, in state and list order, machine after
// machine.
TEST(CheckWarnings, SetUpChecksSpeakAtTheirActionsInOrder) {
  const std::string shake = R"({"type": "GameObjectShake2D"})";
  const std::string send = R"({"type": "SendEvent", "sendEvent": "GO"})";
  TempContent c;
  c.scene("Main", machineScene("[{\"name\": \"S\", \"actions\": [" + shake + "], \"transitions\": {\"GO\": \"T\"}}, "
                               "{\"name\": \"T\", \"actions\": [" + send + ", " + shake + ", " + shake + "]}]",
                               R"({"name": "B", "components": [{"type": "Fsm", "states": [{"name": "S", "actions": [)" + send +
                                   ", " + shake + "]}]}]},"));
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> said;
  for (size_t at = r.out.find("warning: "); at != std::string::npos; at = r.out.find("warning: ", at + 1)) {
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    if (line.find("Need GameObject") != std::string::npos) said.push_back(line);
  }
  const std::string file = "warning: " + c.path("scenes/Main.json") + ": objects[";
  const std::string need = ": GameObjectShake2D: Need GameObject";
  EXPECT_EQ(said, (std::vector<std::string>{file + "0].components[0].states[0].actions[1]" + need,
                                            file + "1].components[0].states[0].actions[0]" + need,
                                            file + "1].components[0].states[1].actions[1]" + need,
                                            file + "1].components[0].states[1].actions[2]" + need}))
      << r.out;
}

TEST(CheckWarnings, ALiveLevelHasNone) {
  TempContent c;
  // A button click and a FINISHED lead through every state; the tag is declared; the listener's
  // object has a collider.
  c.scene("Main", machineScene(R"([{"name": "S", "actions": [{"type": "Collision2dEventkkk", "collideTag": "Wall"}],
                                    "transitions": {"CLICK": "T"}},
                                   {"name": "T", "transitions": {"FINISHED": "S"}}])",
                               R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "B",
                                   "components": [{"type": "Button", "onClick": [{"object": "A", "fsm": "Logic", "event": "CLICK"}]}]}]},)",
                               R"({"type": "CircleCollider2D"},)"),
          R"({"firstScene": "Main", "tags": ["Wall"]})");
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kestrane::test
