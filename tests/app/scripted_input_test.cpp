// `run --input`: pointer presses and releases by frame drive buttons and pointer actions
// headless; `LoadScene` and the text actions work from content.
#include <gtest/gtest.h>

#include "app/kestrane_in_process.h"
#include "app/scripted_input.h"
#include "platform/engine/input.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// A button in the middle of the default 1080 x 1920 screen that sends CLICK to the machine,
// which logs "clicked"; a second state counts left presses made anywhere.
constexpr const char* kButtonScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "Button", "anchoredPosition": [0, 0], "size": [200, 100],
      "onClick": [{"object": "Logic", "fsm": "Logic", "event": "CLICK"}]}]}]},
  {"name": "Logic", "components": [{"type": "Fsm", "name": "Logic",
    "variables": {"presses": {"int": 0}, "text": {"string": ""}},
    "states": [
      {"name": "Idle", "actions": [{"type": "GetMouseButtonDown", "button": 0, "sendEvent": "PRESS"}],
       "transitions": {"CLICK": "Clicked", "PRESS": "Count"}},
      {"name": "Count", "actions": [
        {"type": "IntAdd", "variable": {"var": "presses"}, "add": 1},
        {"type": "IntToString", "intVariable": {"var": "presses"}, "stringVariable": {"var": "text"}},
        {"type": "BuildString", "stringParts": ["presses", {"var": "text"}], "separator": ": ",
         "storeResult": {"var": "text"}},
        {"type": "DebugLog", "text": {"var": "text"}}],
       "transitions": {"FINISHED": "Idle", "CLICK": "Clicked"}},
      {"name": "Clicked", "actions": [{"type": "DebugLog", "text": "clicked"}]}]}]}]})";

// The press at (10, 10) on frame 2 sends PRESS, so the machine goes from Idle to Count, adds 1 and
// logs "presses: 1"; FINISHED takes it back to Idle. The press at (540, 960), the centre of the
// 1080 x 1920 screen, lands on the button, and its release on frame 8 makes the click that sends
// CLICK. The number in brackets in the log is the frame, so the checks pin the time as well as the
// text.
TEST(ScriptedInput, PressAndReleaseOverAButtonClickItHeadless) {
  TempContent c;
  c.scene("Main", kButtonScene);
  // A press off the button first: counted by the pointer action, no click. The press on the
  // button is the button's alone: the pointer action does not hear it.
  c.write("input.jsonl",
          "# pointer moves, presses and releases by frame\n"
          "{\"frame\": 2, \"pointer\": [10, 10], \"press\": 0}\n"
          "{\"frame\": 3, \"release\": 0}\n"
          "\n"
          "{\"frame\": 6, \"pointer\": [540, 960], \"press\": 0}\n"
          "{\"frame\": 8, \"release\": 0}\n");
  CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--frames", "12", "--input", c.path("input.jsonl")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("[2] presses: 1\n"), std::string::npos) << r.out;
  // The machine is back in Idle by frame 6, so if the pointer action heard the press on the
  // button, Count would run again and log "presses: 2".
  EXPECT_EQ(r.out.find("presses: 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[8] clicked\n"), std::string::npos) << r.out;
}

TEST(ScriptedInput, BadLinesAreRefusedWithTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\"frame\": 1}\nnot json\n", "x.jsonl:2: expected one JSON object on the line"},
      {"{\"pointer\": [1, 2]}\n", "x.jsonl:1: expected a \"frame\""},
      {"{\"frame\": -1}\n", "x.jsonl:1: expected \"frame\" to be 0 or more"},
      {"{\"frame\": 1, \"press\": 3}\n", "x.jsonl:1: expected \"press\" to be a button number"},
      {"{\"frame\": 1, \"key\": \"escape\"}\n", "x.jsonl:1: expected \"key\" to be \"back\""},
      {"{\"frame\": 1, \"scene\": 3}\n", "x.jsonl:1: expected \"scene\" to be a scene name"},
      {"{\"frame\": 1, \"pointer\": [1]}\n", "x.jsonl:1: expected \"pointer\" to be [x, y]"},
      {"{\"frame\": 1, \"tap\": 0}\n", "x.jsonl:1: unknown key \"tap\""},
      {"{\"frame\": 1, \"t\\nap\": 0}\n", "x.jsonl:1: unknown key \"t\\nap\""},  // told on one line
  };
  for (const Case& k : cases) {
    try {
      ScriptedInput::parse(k.text, "x.jsonl");
      // Reached only when parse accepts the bad text; the text is printed to tell which case it
      // was.
      ADD_FAILURE() << k.text;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
  }
  TempContent c;
  c.scene("Main", kButtonScene);
  // Only a regular file is read, and never past its limit: a folder, a device that never ends.
  const std::pair<std::string, std::string> files[] = {
      {c.path("missing.jsonl"), "--input: cannot read " + c.path("missing.jsonl") + " (there is no such file)"},
      {c.dir(), "--input: cannot read " + c.dir() + " (it is a folder)"},
      {"/dev/zero", "--input: cannot read /dev/zero (it is not a plain file)"},
  };
  for (const auto& [file, message] : files) {
    CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--input", file});
    EXPECT_EQ(r.status, 2);
    // The whole of err is compared, so an extra warning or a second line fails the test too.
    EXPECT_EQ(r.err, "kestrane: " + message + "\n");
  }
  // One byte over the limit, and made of blank lines, which are valid input as the button test
  // shows, so the size is the only thing left to refuse.
  c.write("big.jsonl", std::string(ScriptedInput::kMaxInputFileBytes + 1, '\n'));
  CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--input", c.path("big.jsonl")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--input " + c.path("big.jsonl") + ": expected a file of at most 16 MiB"), std::string::npos)
      << r.err;
}

// The release on frame 5 is written before the press on frame 2, so applying lines in file order
// would fail here. The button must read as held on frames 2 to 4, pressed on frame 2 alone and
// released on frame 5.
TEST(ScriptedInput, EventsApplyInFrameOrderAndPressesLastOneFrame) {
  ScriptedInput s = ScriptedInput::parse("{\"frame\": 5, \"release\": 0}\n{\"frame\": 2, \"press\": 0}\n", "x");
  InputState in;
  // Six entries let the frames 1 to 5 be used as indexes directly; entry 0 is never set and must
  // not be read.
  bool held[6], pressed[6], released[6];
  for (int f = 1; f <= 5; ++f) {
    // The same InputState goes through every frame in turn, since held has to carry over from
    // frame 2 while pressed has to be cleared on frame 3, which has no event.
    s.apply(f, in);
    held[f] = in.held(0), pressed[f] = in.pressed(0), released[f] = in.released(0);
  }
  EXPECT_TRUE(pressed[2] && !pressed[3] && held[3] && held[4]);
  EXPECT_TRUE(released[5] && !held[5] && !held[1]);
}

// A logs and loads B at once; B logs, waits 0.1 seconds and reloads by way of GO. The 30 frames
// must hold at least one such wait, or there is no second "in B" to find.
TEST(SceneActions, LoadSceneReplacesTheSceneAndReloadStartsItAgain) {
  TempContent c;
  c.write("project.json", R"({"firstScene": "A"})");
  c.write("scenes/A.json", R"({"objects": [{"name": "Go", "components": [{"type": "Fsm", "states": [
      {"name": "S", "actions": [{"type": "DebugLog", "text": "in A"}, {"type": "LoadScene", "sceneName": "B"}]}]}]}]})");
  // B waits a few frames, then reloads itself.
  c.write("scenes/B.json", R"({"objects": [{"name": "Again", "components": [{"type": "Fsm", "states": [
      {"name": "S", "actions": [{"type": "DebugLog", "text": "in B"}, {"type": "Wait", "time": 0.1, "finishEvent": "GO"}],
       "transitions": {"GO": "R"}},
      {"name": "R", "actions": [{"type": "LoadScene", "reload": true}]}]}]}]})");
  CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--frames", "30"});
  ASSERT_EQ(r.status, 0) << r.err;
  // If "in B" is missing, firstB + 1 wraps round to 0 and the search simply finds nothing again;
  // the ASSERT on firstB then ends the test.
  size_t inA = r.out.find("in A"), firstB = r.out.find("in B"), secondB = r.out.find("in B", firstB + 1);
  ASSERT_NE(inA, std::string::npos) << r.out;
  ASSERT_NE(firstB, std::string::npos) << r.out;
  EXPECT_NE(secondB, std::string::npos) << r.out;
  // A second "in A" would mean that the reload went back to the project's first scene instead of
  // the current one.
  EXPECT_EQ(r.out.find("in A", inA + 1), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("scene: B\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kestrane::test
