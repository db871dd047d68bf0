// Hot reload in `kestrane play`, under a virtual X server: an edited scene that loads restarts,
// one that does not leaves the old scene running and says why.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/content_session.h"
#include "app/hot_reload.h"
#include "app/register_all.h"
#include "platform/engine/engine.h"
#include "platform/fsm/variables.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

bool xvfbInstalled() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

std::string versionScene(const std::string& text) {
  return R"({"format": 1, "objects": [
    {"name": "Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "orthographicSize": 2}]},
    {"name": "Say", "components": [{"type": "Fsm", "states": [{"name": "S", "actions": [
      {"type": "DebugLog", "text": ")" + text + R"("}]}]}]}]})";
}

// Waits until `file` holds `needle` (or the time runs out).
bool waitFor(const std::string& file, const std::string& needle, int seconds = 20) {
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds); std::chrono::steady_clock::now() < end;) {
    if (readFile(file).find(needle) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(HotReload, AnEditedSceneRestartsAndABrokenOneKeepsTheOldRunning) {
  if (!xvfbInstalled()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  TempContent c, out;
  c.scene("Main", versionScene("version 1"), R"({"firstScene": "Main", "screen": {"width": 180, "height": 320}})");
  const std::string log = out.path("play.log"), done = out.path("done");
  // 600 frames at 60 a second: time enough for both edits, and the window then closes itself.
  const std::string command = "(ASAN_OPTIONS=detect_leaks=0 timeout 90 xvfb-run -a -s '-screen 0 640x480x24' " +
                              std::string(KESTRANE_BINARY) + " play --content " + c.dir() + " --frames 600 > " + log +
                              " 2>&1; echo $? > " + done + ") &";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(waitFor(log, "] version 1\n")) << readFile(log);

  c.write("scenes/Main.json", versionScene("version 2"));
  EXPECT_TRUE(waitFor(log, "hot reload: Main restarted\n")) << readFile(log);
  EXPECT_TRUE(waitFor(log, "] version 2\n")) << readFile(log);

  c.write("scenes/Main.json", R"({"format": 1, "objects": [{"name": "Say", "components": [{"type": "Fsn"}]}]})");
  EXPECT_TRUE(waitFor(log, "error: hot reload: not reloaded: " + c.path("scenes/Main.json") +
                               ": objects[0].components[0].type")) << readFile(log);

  ASSERT_TRUE(waitFor(done, "\n", 60)) << readFile(log);
  EXPECT_EQ(readFile(done), "0\n") << readFile(log);
  // The broken file never replaced the running scene: it restarted once, and played on to the end.
  const std::string text = readFile(log);
  EXPECT_EQ(text.find("restarted"), text.rfind("restarted")) << text;
  EXPECT_NE(readFile(log).find("stopped: frames\n"), std::string::npos) << readFile(log);
  EXPECT_NE(readFile(log).find("scene: Main\n"), std::string::npos) << readFile(log);
}

// A level that counts its frames in a global: the count goes wrong (or, under AddressSanitizer,
// the write lands in freed memory) if checking new files touches the globals the level runs on.
const char* kCountingScene = R"({"format": 1, "objects": [
  {"name": "Counter", "components": [{"type": "Fsm", "states": [{"name": "S", "actions": [
    {"type": "IntAdd", "variable": {"global": "score"}, "add": 1, "everyFrame": true}]}]}]}]})";

int score() { return globalVariables().find<int>("score")->value; }

// In process, no window: the run goes on past a scene saved half-written and then deleted, and
// each change leaves the running level exactly as it was.
TEST(HotReload, ABrokenOrDeletedSceneLeavesTheRunningLevelAlone) {
  registerAllTypes();
  TempContent c;
  const std::string project = R"({"firstScene": "Level", "globals": {"score": {"int": 0}}})";
  c.scene("Level", kCountingScene, project);
  c.write("scenes/Other.json", R"({"format": 1, "objects": []})");
  ContentSession session(c.dir());
  session.validateAll();
  session.startEngine();
  ASSERT_TRUE(engine().scenes.LoadScene("Level"));
  HotReload reload(c.dir(), [] {});
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      engine().step();
      reload.poll();
    }
  };
  frames(30);
  const int before = score();
  EXPECT_GT(before, 0);

  const struct {
    const char* what;
    std::function<void()> change;
    std::string error;
  } cases[] = {
      {"half-written", [&] { c.write("scenes/Level.json", R"({"format": 1, "objects": [{"name": "Cou)"); },
       c.path("scenes/Level.json")},
      {"project.json changed, scene deleted",
       [&] {
         c.write("project.json", R"({"firstScene": "Level", "globals": {"score": {"int": 500}, "more": {"float": 1}}})");
         std::filesystem::remove(c.path("scenes/Level.json"));
       },
       c.path("project.json") + ": firstScene"},
  };
  int expected = before;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    k.change();
    frames(60);  // more than one look at the files
    expected += 60;
    EXPECT_EQ(score(), expected);
    EXPECT_EQ(globalVariables().find("more"), nullptr);
    EXPECT_EQ(engine().scenes.activeScene(), "Level");
    bool told = false;
    for (const auto& entry : engine().log.entries())
      told = told || entry.text.find("hot reload: not reloaded: " + k.error) == 0;
    EXPECT_TRUE(told);
  }
}

}  // namespace
}  // namespace kestrane::test
