// Hot reload in `kestrane play`, under a virtual X server: an edited scene that loads restarts,
// one that does not leaves the old scene running and says why.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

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

}  // namespace
}  // namespace kestrane::test
