// `kestrane run`: headless frames, the end state dump, the trace, the log and the summary.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/kestrane_in_process.h"
#include "app/run_summary.h"
#include "platform/engine/engine.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane {

// Quits the game once it has seen `frames` frames: content that ends by itself.
class QuitAfter : public Component {
  KESTRANE_TYPE(QuitAfter)
 public:
  // Scenes set this through the described field of the same name.
  int frames = 1;
  // The count goes up before the comparison, so a value of 1 or less quits on the first update.
  void Update() override {
    if (++seen_ >= frames) engine().application.Quit();
  }

 private:
  // Not described as a field, so a scene cannot set it through the type's description.
  int seen_ = 0;
};

// The description makes "frames" settable from scene JSON and takes in the fields of Component
// through base().
KESTRANE_DESCRIBE(QuitAfter, Component) {
  return b.doc("Quits the game after a number of frames (tests).")
      .base(Component::Type())
      .field("frames", &QuitAfter::frames)
      .build();
}

namespace test {
namespace {

using ojson = nlohmann::ordered_json;

// An ordered_json keeps keys in the order they were written, so tests can check field order as
// well as presence. The plain json type would sort them.
std::vector<std::string> keysOf(const ojson& j) {
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  return keys;
}

// Returns a pointer into the dump, which must therefore outlive it. Null means no object has that
// path, and the tests use this to check absence too.
const ojson* objectAt(const ojson& dump, const std::string& path) {
  for (const ojson& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

TEST(Run, DumpIsTheSameByteForByteForOneSeed) {
  TempContent out;
  std::vector<std::string> args{"run", "--content", scenePath("basic"), "--frames", "90", "--seed", "7", "--dump"};
  // The two runs differ only in the file they dump to, so any difference in content comes from the
  // run itself.
  auto a = args, b = args;
  a.push_back(out.path("a.json"));
  b.push_back(out.path("b.json"));
  CommandResult first = kestraneCommand(a);
  CommandResult second = kestraneCommand(b);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  std::string textA = readFile(out.path("a.json")), textB = readFile(out.path("b.json"));
  // Without a minimum size, two empty texts would compare equal and the test would prove nothing.
  ASSERT_GT(textA.size(), 1000u);
  EXPECT_EQ(textA, textB);
  EXPECT_EQ(first.out, second.out);
}

TEST(Run, DumpHasTheDocumentedShapeAndTheEndState) {
  TempContent out;
  CommandResult r = kestraneCommand(
      {"run", "--content", scenePath("basic"), "--frames", "90", "--dump", out.path("d.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  ojson d = ojson::parse(readFile(out.path("d.json")));
  EXPECT_EQ(keysOf(d), (std::vector<std::string>{"frame", "time", "scene", "objects", "globals", "log"}));
  EXPECT_EQ(d["frame"], 90);
  // 90 frames at 60 a second make 1.5 s.
  EXPECT_NEAR(d["time"].get<double>(), 1.5, 1e-6);
  // Boot's loader went on to Level and survived the load with its canvas.
  EXPECT_EQ(d["scene"], "Level");
  ASSERT_TRUE(objectAt(d, "Loader"));
  ASSERT_TRUE(objectAt(d, "Loader/Canvas/Bar"));
  EXPECT_FALSE(objectAt(d, "Main Camera"));
  const ojson* right = objectAt(d, "Level/Walls/Right");
  ASSERT_TRUE(right);
  EXPECT_EQ(keysOf(*right), (std::vector<std::string>{"path", "active", "tag", "layer", "position", "localPosition",
                                                       "rotation", "localRotation", "localScale", "components"}));
  EXPECT_EQ((*right)["tag"], "Wall");
  EXPECT_EQ((*right)["layer"], 8);
  EXPECT_EQ((*right)["localPosition"], ojson::parse("[3, 0, 0]"));
  EXPECT_EQ((*right)["localScale"], ojson::parse("[2, 1, 1]"));
  // Every described field, with its value, "type" first.
  const ojson& slider = (*objectAt(d, "Loader/Canvas/Bar"))["components"][0];
  EXPECT_EQ(keysOf(slider), (std::vector<std::string>{"type", "enabled", "anchoredPosition", "size", "minValue",
                                                       "maxValue", "value", "backgroundColor", "fillColor"}));
  EXPECT_EQ(slider["value"], 1);
  const ojson& fsm = (*objectAt(d, "Ball"))["components"][0];
  EXPECT_EQ(fsm["type"], "Fsm");
  EXPECT_EQ(fsm["name"], "Motion");
  EXPECT_TRUE(fsm.contains("activeState"));
  EXPECT_TRUE(fsm["variables"].contains("speed"));
  // The machine bounced: hits and the global score count it, the log has its texts.
  int hits = fsm["variables"]["hits"];
  // Needing at least one hit keeps the score check below from passing on the starting value alone.
  EXPECT_GE(hits, 1);
  // The score starts at 3 and gains 10 a hit, so two hits give 23.
  EXPECT_EQ(d["globals"]["score"], 3 + 10 * hits);
  EXPECT_EQ(d["globals"]["label"], "best");
  ASSERT_FALSE(d["log"].empty());
  EXPECT_EQ(keysOf(d["log"][0]), (std::vector<std::string>{"frame", "level", "text"}));
  EXPECT_EQ(d["log"][0]["text"], "Bounce 1");
  EXPECT_EQ(d["log"][0]["level"], "info");
}

TEST(Run, PrintsTheLogAsWrittenThenTheSummary) {
  CommandResult r = kestraneCommand({"run", "--content", scenePath("basic"), "--frames", "90"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Searching backwards from position 0 can only match at the very start, so this is a "starts
  // with" check. The bounces are 45 frames apart: 0.5 s of moving and 0.25 s of bouncing at 60 a
  // second.
  EXPECT_EQ(r.out.rfind("[31] Bounce 1\n[76] Bounce 2\n", 0), 0u) << r.out;
  // The leading newline makes sure the summary starts on a line of its own after the log.
  EXPECT_NE(r.out.find("\nframes: 90\ntime: 1.500 s\nscene: Level\nstopped: frames\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(Run, WarningsAndErrorsAreMarkedOnStdout) {
  TempContent c;
  c.scene("Main", R"({"objects": [{"name": "A", "components": [{"type": "Fsm", "states": [{"name": "S", "actions": [
      {"type": "DebugLog", "text": "plain"}, {"type": "DebugLog", "text": "careful", "level": "warning"},
      {"type": "DebugLog", "text": "broken", "level": "error"}]}]}]}]})");
  CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--frames", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Plain messages carry no marker. The summary follows straight after the three lines although
  // two frames ran, so the state's actions logged once and not on each frame.
  EXPECT_EQ(r.out.rfind("[1] plain\n[1] warning: careful\n[1] error: broken\nframes: 2\n", 0), 0u) << r.out;
}

TEST(Run, WithoutFramesStopsAfterTenSecondsOfGameTime) {
  CommandResult r = kestraneCommand({"run", "Level", "--content", scenePath("basic")});
  ASSERT_EQ(r.status, 0) << r.err;
  // 60 frames a second when the content sets no frame rate.
  EXPECT_NE(r.out.find("frames: 600\ntime: 10.000 s\nscene: Level\nstopped: time limit\n"), std::string::npos) << r.out;
}

TEST(Run, StopsWhenTheContentQuits) {
  // The type has to be in the registry before the run loads a scene that names it.
  TypeRegistry::instance().add<QuitAfter>();
  TempContent c;
  c.scene("Main", R"({"objects": [{"name": "Q", "components": [{"type": "QuitAfter", "frames": 4}]}]})");
  CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--frames", "100"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The fourth update quits, so the run ends at 4 frames and the limit of 100 is not reached.
  EXPECT_NE(r.out.find("frames: 4\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("stopped: quit\n"), std::string::npos) << r.out;
}

TEST(Run, TraceWritesOneJsonLinePerMachineEvent) {
  TempContent out;
  CommandResult r =
      kestraneCommand({"run", "Level", "--content", scenePath("basic"), "--frames", "60", "--trace", out.path("t")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(readFile(out.path("t")));
  std::vector<json> events;
  // Each line is parsed by itself, so an event spread over several lines would throw here.
  for (std::string line; std::getline(lines, line);) events.push_back(json::parse(line));
  // Move -> Bounce after 0.5 s (frame 30 at 60 a second), RESET back to Move 0.25 s later.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], json::parse(R"({"frame": 30, "fsm": "Ball/Motion", "event": "HIT", "from": "Move", "to": "Bounce"})"));
  EXPECT_EQ(events[1], json::parse(R"({"frame": 45, "fsm": "Ball/Motion", "event": "RESET", "from": "Bounce", "to": "Move"})"));
}

TEST(Run, SummaryPutsTheGamesLinesAfterTheEnginesOwn) {
  // A summary filled in by hand tests the line format without a run: 0.2 s is printed with three
  // decimals, and the extra lines keep their order.
  RunSummary s{12, 0.2, "Menu", "frames"};
  EXPECT_EQ(summaryLines(s, {"score: 40", "ads shown: 1"}),
            (std::vector<std::string>{"frames: 12", "time: 0.200 s", "scene: Menu", "stopped: frames", "score: 40",
                                      "ads shown: 1"}));
  // Hooks stay for the process; this one speaks once.
  static int calls = 0;
  // The hook outlives this test, so its counter is static; a captured local would be gone when a
  // later run in this process calls the hook. From the second call on it adds nothing.
  addSummaryHook([](std::vector<std::string>& lines) {
    if (calls++ == 0) lines.push_back("from the hook");
  });
  CommandResult r = kestraneCommand({"run", "Level", "--content", scenePath("basic"), "--frames", "1"});
  // The game's own lines (a ball's end state) come from hooks too, before this later one.
  size_t engineEnd = r.out.find("stopped: frames\n"), hook = r.out.find("from the hook\n");
  ASSERT_NE(engineEnd, std::string::npos) << r.out;
  ASSERT_NE(hook, std::string::npos) << r.out;
  // Positions in the output are compared, so other hooks may put lines between these two.
  EXPECT_LT(engineEnd, hook);
  EXPECT_NE(r.out.find("ball Ball: position (0.000, 1.000)"), std::string::npos) << r.out;
}

TEST(Run, SummaryCountsAreTheVariablesProjectJsonLists) {
  TempContent c;
  // "hits" is printed under its own label, while "coins" has none and falls back to the variable's
  // name. No machine or global defines "unkept".
  c.write("project.json", R"({"firstScene": "Main", "globals": {"coins": {"float": 0.5}},
      "summary": [{"variable": "hits", "label": "wall hits"}, {"variable": "coins"}, {"variable": "unkept"}]})");
  // A printf pattern: %d becomes the machine's hits, so the two machines differ in that number
  // only.
  const char* machine = R"({"type": "Fsm", "name": "M", "variables": {"hits": {"int": %d}, "coins": {"float": 1.25}}})";
  char a[200], b[200];
  // snprintf cuts off what does not fit, so a pattern grown past the 200-byte buffers would leave
  // broken JSON in the scene.
  std::snprintf(a, sizeof a, machine, 3);
  std::snprintf(b, sizeof b, machine, 4);
  c.write("scenes/Main.json", std::string(R"({"objects": [{"name": "A", "components": [)") + a +
                                  R"(]}, {"name": "B", "components": [)" + b + "]}]}");
  CommandResult r = kestraneCommand({"run", "--content", c.dir(), "--frames", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  // In the order listed, summed over both machines and the globals; a count nobody keeps is left out.
  size_t hits = r.out.find("wall hits: 7\n"), coins = r.out.find("coins: 3\n");
  EXPECT_NE(hits, std::string::npos) << r.out;
  EXPECT_NE(coins, std::string::npos) << r.out;
  EXPECT_LT(hits, coins);
  EXPECT_EQ(r.out.find("unkept"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("bounces"), std::string::npos) << "no count is fixed in code: " << r.out;
}

}  // namespace
}  // namespace test
}  // namespace kestrane
