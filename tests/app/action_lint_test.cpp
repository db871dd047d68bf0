// `check` catches actions that load but silently do nothing: results stored nowhere, inputs the
// action never reads, a value read on entering a state before the action that writes it has
// run, a beam whose masks cannot meet its targets, another machine named with a typo. Every
// warning names the file, the JSON path and the object, machine and state.
#include <gtest/gtest.h>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// One object "Ball" with the machine "Motion", whose state "Move" holds `actions`.
std::string ballScene(const std::string& actions, const std::string& variables = "{}", const std::string& more = "") {
  // The pieces are pasted in as raw JSON text, so `actions` must be an array and `variables` an
  // object. `more` goes in front of Ball inside the objects array and must therefore end with a
  // comma. One extra object there moves Ball from objects[0] to objects[1], which is why the
  // "Scroe" case expects a path starting with objects[1] while the cases without `more` expect
  // objects[0].
  return R"({"format": 1, "objects": [)" + more + R"({"name": "Ball", "components": [{"type": "Fsm", "name": "Motion",
             "variables": )" + variables + R"(, "states": [{"name": "Move", "actions": )" + actions + "}]}]}]}";
}

// The text stops right after "action " so that a caller can append the action's type and the
// closing parenthesis, as in kPlace + "Wait)". It fits only scenes made by ballScene, because it
// holds the object, machine and state names written there.
const std::string kPlace = " (object \"Ball\", machine \"Motion\", state \"Move\", action ";

// Each row is a complete scene with one mistake in it and the warning that mistake must produce.
// The rows share no content folder, so a new row can be added anywhere without touching the
// others.
TEST(ActionWarnings, SilentNoOpsAreNamedWithFilePathObjectMachineAndState) {
  struct Case {
    std::string scene;
    // Holds the start of the message from its JSON path on, not the whole line. The place that
    // follows is checked separately, except in the row that appends kPlace to pin the exact
    // wording.
    std::string warning;  // after "warning: <file>: "
  } cases[] = {
      // The one-shot update-type action writes in its hook: the next action read 0 on enter.
      {ballScene(R"([{"type": "Vector3OperatorAdvanced", "vector1": {"var": "a"}, "vector2": {"var": "b"},
                      "storeVector3Result": {"var": "sum"}},
                     {"type": "SetVector3Value", "variable": {"var": "copy"}, "value": {"var": "sum"}}])",
                 R"({"a": {"vector3": [1, 0, 0]}, "b": {"vector3": [0, 1, 0]}, "sum": {"vector3": [0, 0, 0]},
                     "copy": {"vector3": [0, 0, 0]}})"),
       "objects[0].components[0].states[0].actions[1].value: reads \"sum\" on entering the state, but actions[0] "
       "(Vector3OperatorAdvanced) writes it only in its OnUpdate hook" },
      // A reader before the only writer.
      {ballScene(R"([{"type": "IntToString", "intVariable": {"var": "n"}, "stringVariable": {"var": "s"}},
                     {"type": "SetIntValue", "variable": {"var": "n"}, "value": 3}])",
                 R"({"n": {"int": 0}, "s": {"string": ""}})"),
       "objects[0].components[0].states[0].actions[0].intVariable: reads \"n\" before actions[1] (SetIntValue) writes it"},
      // Results never stored.
      {ballScene(R"([{"type": "Vector3OperatorAdvancedkkk", "operation": "Add", "vector1": {"var": "a"},
                      "storeVector2Result": {"var": "v2"}}])", R"({"a": {"vector3": [1, 2, 0]}, "v2": {"vector2": [0, 0]}})"),
       "objects[0].components[0].states[0].actions[0].storeVector2Result: written only by the Reflect operation: "
       "with Add it keeps its value. Turn the vector3 result into a vector2 with Vector3ToVector2" + kPlace +
           "Vector3OperatorAdvancedkkk)"},
      {ballScene(R"([{"type": "Vector3OperatorAdvanced", "operation": "Distance", "storeVector3Result": {"var": "v"}}])",
                 R"({"v": {"vector3": [0, 0, 0]}})"),
       "objects[0].components[0].states[0].actions[0]: the result of Distance (a number) goes to storeFloatResult, "
       "which is not set: nothing is stored"},
      {ballScene(R"([{"type": "IntToString", "intVariable": 3}])"),
       "objects[0].components[0].states[0].actions[0]: IntToString only stores results, in stringVariable, and none "
       "of them is set: it does nothing"},
      {ballScene(R"([{"type": "BuildString", "stringParts": ["a"], "storeResult": "x"}])"),
       "objects[0].components[0].states[0].actions[0].storeResult: the result goes into a value typed in"},
      // Inputs the action ignores, always or in its mode.
      {ballScene(R"([{"type": "SetVelocity2dkkk", "gameObject": "owner", "everyFrame": true, "force": {"var": "f"}}])",
                 R"({"f": {"vector3": [0, 0, 0]}})"),
       "objects[0].components[0].states[0].actions[0].force: \"force\" does nothing: SetVelocity2dkkk never reads it"},
      {ballScene(R"([{"type": "SetVelocity2dkkk", "gameObject": "owner", "newVelocityFsm": [1, 0, 0]}])"),
       "objects[0].components[0].states[0].actions[0].newVelocityFsm: \"newVelocityFsm\" is read only with "
       "\"everyFrame\": true"},
      {ballScene(R"([{"type": "BallMoving", "Friction": 1}])"),
       "objects[0].components[0].states[0].actions[0]: BallMoving does nothing without \"everyFrame\": true"},
      {ballScene(R"([{"type": "Vector3OperatorAdvancedkkk", "vector2A": [1, 0], "storeVector3Result": {"var": "v"}}])",
                 R"({"v": {"vector3": [0, 0, 0]}})"),
       "objects[0].components[0].states[0].actions[0].vector2A: \"vector2A\" is read only with \"useVector2\": true"},
      // Another machine's name and variable, with the nearest one.
      {ballScene(R"([{"type": "GetSetFSMIntOperatorKKK", "gameObject": {"var": "board"}, "fsmName": "Scroe",
                      "variableName": "points", "integer": 1}])",
                 R"({"board": {"gameObject": "Board"}})",
                 R"({"name": "Board", "components": [{"type": "Fsm", "name": "Score", "variables": {"points": {"int": 0}},
                     "states": [{"name": "Idle"}]}]},)"),
       "objects[1].components[0].states[0].actions[0].fsmName: no machine named \"Scroe\" on \"Board\" (machines "
       "there: Score); did you mean \"Score\"?"},
      {ballScene(R"([{"type": "GetFSMIntChangedKKK", "gameObject": "owner", "fsmName": "Motion", "variableName": "scroe",
                      "storeResult": {"var": "score"}}])",
                 R"({"score": {"int": 0}})"),
       "objects[0].components[0].states[0].actions[0].variableName: machine \"Motion\" on \"Ball\" has no int variable "
       "\"scroe\" (its int variables: score); did you mean \"score\"?"},
      // Pixels as world units.
      {ballScene("[]", "{}", R"({"name": "Marker", "components": [{"type": "uiFollowMouse"}]},)"),
       "objects[0]: uiFollowMouse puts this object at the pointer's pixels, read here as world units"},
  };
  for (const Case& k : cases) {
    // A new folder for each row keeps the scene of one case from adding warnings to the output of
    // the next.
    TempContent c;
    c.scene("Main", k.scene, R"({"firstScene": "Main"})");
    // A warning is no failure: the command still exits with 0 and prints the warning on standard
    // output. Load errors differ on both counts, with status 2 and standard error, as the last
    // test of this suite shows.
    CommandResult r = kestraneCommand({"check", "--content", c.dir()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Joining the file and the expected text into one search string ties the JSON path to the
    // position right after the file name. A warning with the right words but under another path is
    // then not found.
    const size_t at = r.out.find("warning: " + c.path("scenes/Main.json") + ": " + k.warning);
    // This has to stop the test, because the substr below throws when `at` is npos.
    ASSERT_NE(at, std::string::npos) << "expected: " << k.warning << "\ngot:\n" << r.out;
    // The line goes on to name where it is, in the designer's words.
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_NE(line.find("(object \""), std::string::npos) << line;
    // Only paths that lead into a state can name a machine and a state. The uiFollowMouse row
    // warns about a whole object, at objects[0], so for it the object's name is all that is
    // required.
    if (k.warning.find(".states[") != std::string::npos) {
      EXPECT_NE(line.find(", machine \""), std::string::npos) << line;
      EXPECT_NE(line.find(", state \""), std::string::npos) << line;
    }
  }
}

// The counterpart to the table above: a reader and a writer of the same variable, and a
// storeVector2Result on the kkk operator, arranged so that neither deserves a warning. It guards
// against checks that fire on the mere presence of these actions instead of on their order and
// operation.
TEST(ActionWarnings, TheSameActionsUsedSoundlyGiveNone) {
  TempContent c;
  // The reader runs in the next state, after the update-type action has written; the kkk
  // operator reflects, so its vector2 result is written.
  c.scene("Main", R"({"format": 1, "objects": [{"name": "Ball", "components": [{"type": "Fsm", "name": "Motion",
      "variables": {"a": {"vector3": [1, 0, 0]}, "n": {"vector3": [0, 1, 0]}, "r": {"vector3": [0, 0, 0]},
                    "r2": {"vector2": [0, 0]}, "copy": {"vector3": [0, 0, 0]}},
      "states": [{"name": "Move", "actions": [{"type": "Vector3OperatorAdvancedkkk", "operation": "Reflect",
                   "vector1": {"var": "a"}, "vector2": {"var": "n"}, "storeVector3Result": {"var": "r"},
                   "storeVector2Result": {"var": "r2"}}], "transitions": {"FINISHED": "Use"}},
                 {"name": "Use", "actions": [{"type": "SetVector3Value", "variable": {"var": "copy"}, "value": {"var": "r"}}],
                  "transitions": {"FINISHED": "Move"}}]}]}]})",
          R"({"firstScene": "Main"})");
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Searches for the bare word, so a warning of whatever kind about this scene fails the test, not
  // just the two kinds it was built around.
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

// Two targets carry the tag the beam looks for and differ in their layer. Lit names no layer and
// is reached through "Default" in reflection_layers. Hidden sits on "Water", which is in neither
// mask, so it alone must be reported.
TEST(ActionWarnings, ABeamWhoseMasksMissItsTargetsIsNamed) {
  TempContent c;
  // "Obstacle" has to be defined in the project part below, as layer 8, before obstacle_layers can
  // name it. "Water" is used without being defined there, and the expected message shows it as
  // layer 4.
  c.scene("Main", R"({"format": 1, "objects": [
      {"name": "Turret", "components": [{"type": "LineRenderer"}, {"type": "_2D_Reflection",
        "Active_Objects_Tag": "Crystal", "reflection_layers": ["Default"], "obstacle_layers": ["Obstacle"]}]},
      {"name": "Walls", "children": [
        {"name": "Lit", "tag": "Crystal", "components": [{"type": "BoxCollider2D"}, {"type": "_2D_Active_Object"}]},
        {"name": "Hidden", "tag": "Crystal", "layer": "Water", "components": [{"type": "BoxCollider2D"}, {"type": "_2D_Active_Object"}]}]}]})",
          R"({"firstScene": "Main", "tags": ["Crystal"], "layers": {"Obstacle": 8}})");
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The warning is placed at the target, objects[1].children[1], and not at the turret whose masks
  // would have to change. Its text therefore names the turret, and the object is given by its path
  // from the scene root, "Walls/Hidden".
  EXPECT_NE(r.out.find("warning: " + c.path("scenes/Main.json") +
                       ": objects[1].children[1]: tagged \"Crystal\", which the beam of \"Turret\" tells, but on layer "
                       "\"Water\" (4), which neither its reflection_layers nor its obstacle_layers hold: its rays never "
                       "meet this object (object \"Walls/Hidden\")"),
            std::string::npos)
      << r.out;
  // Without this, a check that ignored the masks and reported every tagged object would still
  // pass.
  EXPECT_EQ(r.out.find("Walls/Lit"), std::string::npos) << r.out;
}

// Errors and warnings share the same closing description of the place, so kPlace is used here on
// the error stream too.
TEST(ActionWarnings, LoadErrorsNameTheObjectMachineAndStateToo) {
  TempContent c;
  c.scene("Main", ballScene(R"([{"type": "Wait", "time": "long"}])"), R"({"firstScene": "Main"})");
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  // A value of the wrong kind makes the content unloadable, so the status is 2 where a warning
  // leaves it at 0.
  EXPECT_EQ(r.status, 2);
  // The search ends at "expected " because the wording of what a time accepts is not the subject
  // here.
  EXPECT_NE(r.err.find(c.path("scenes/Main.json") + ": objects[0].components[0].states[0].actions[0].time: expected "),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(kPlace + "Wait)"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kestrane::test
