// `kestrane play` under a virtual X server: the window opens, runs its frames and shows what the
// headless run draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/png_io.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program)) return true;
  return false;
}

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Image readImage(const std::string& path) {
  Image image;
  std::string error;
  EXPECT_TRUE(readPng(path, image, error)) << path << ": " << error;
  return image;
}

TEST(PlayWindow, ShowsTheFramesUnderXvfb) {
  if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  TempContent out;
  const std::string content = scenePath("window");
  const std::string window = out.path("window.png"), headless = out.path("headless.png");
  const std::string binary = KESTRANE_BINARY;
  // A 24-bit screen larger than the 180 x 320 window, so that the window is not scaled. The
  // window system's libraries keep some allocations to the end of the process, which a
  // sanitised build would report as leaks of the play command.
  ASSERT_EQ(shell("ASAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a -s '-screen 0 640x480x24' " + binary +
                  " play Window --content " + content +
                  " --frames 5 --screenshot " + window + " > " + out.path("play.log") + " 2>&1"),
            0)
      << std::ifstream(out.path("play.log")).rdbuf();
  ASSERT_EQ(shell(binary + " run Window --content " + content + " --frames 5 --screenshot " + headless + " > /dev/null"), 0);

  const Image shown = readImage(window), drawn = readImage(headless);
  ASSERT_EQ(shown.width, 180);
  ASSERT_EQ(shown.height, 320);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < shown.pixels.size(); i += 4)
    colours.insert(shown.pixels[i] << 16 | shown.pixels[i + 1] << 8 | shown.pixels[i + 2]);
  EXPECT_GE(colours.size(), 4u) << "background, ball, floor, bar and label: not a blank window";
  // Five frames of the same seed are the same frames, in the window and headless.
  ASSERT_EQ(shown.pixels.size(), drawn.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < shown.pixels.size(); ++i) differing += shown.pixels[i] != drawn.pixels[i];
  EXPECT_EQ(differing, 0u);
  const uint8_t* centre = &shown.pixels[(160 * 180 + 90) * 4];
  EXPECT_EQ(centre[0], 255) << "the red ball in the middle";
  EXPECT_EQ(centre[1], 0);
}

TEST(PlayWindow, WithoutAnAudioDeviceItWarnsOnceAndPlaysOnSilently) {
  if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  TempContent out;
  const std::string log = out.path("play.log");
  ASSERT_EQ(shell("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=no-such-device timeout 60 xvfb-run -a " +
                  std::string(KESTRANE_BINARY) + " play Bumpers --frames 60 > " + log + " 2>&1"),
            0)
      << std::ifstream(log).rdbuf();
  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  const std::string t = text.str();
  size_t warnings = 0;
  for (size_t at = t.find("Audio: no output device"); at != std::string::npos; at = t.find("Audio: no output device", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << t;
}

TEST(PlayWindow, WithoutADisplayItFailsWithAMessage) {
  TempContent out;
  const std::string log = out.path("play.log");
  const int status = shell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + std::string(KESTRANE_BINARY) +
                           " play Window --content " + scenePath("window") + " --frames 1 > " + log + " 2>&1");
  EXPECT_EQ(status, 1);
  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  EXPECT_NE(text.str().find("cannot open a window"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace kestrane::test

namespace kestrane::test {
namespace {

// `play --input` plays the file's pointer instead of the window's: the window shows what the
// headless run with the same file draws, a cursor that follows the scripted pointer, whether the
// line counts the run's frames or its scene's.
TEST(PlayWindow, AScriptedRunOfTheWindowDrawsWhatTheHeadlessOneDoes) {
  if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  // The same point by the run's frame, and by the frame of the scene it is in.
  const char* lines[] = {R"({"frame": 1, "pointer": [154, 224]})", R"({"scene": "Cursor", "frame": 2, "pointer": [154, 224]})"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    TempContent c;
    c.scene("Cursor", R"({"format": 1, "objects": [
        {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1]}]},
        {"name": "Cursor", "transform": {"scale": [1, 1, 1]},
         "components": [{"type": "SpriteRenderer", "sprite": "square", "color": [0, 1, 0, 1]},
           {"type": "Fsm", "name": "Follow", "variables": {"screen": {"vector3": [0, 0, 0]}, "world": {"vector3": [0, 0, 0]}},
            "states": [{"name": "Follow", "actions": [
              {"type": "GetMousePosition", "storeResult": {"var": "screen"}, "everyFrame": true},
              {"type": "ScreenToWorldPoint", "screenPoint": {"var": "screen"}, "storeWorldPoint": {"var": "world"}, "everyFrame": true},
              {"type": "SetPosition", "vector": {"var": "world"}, "space": "World", "everyFrame": true}]}]}]}]})",
            R"({"firstScene": "Cursor", "screen": {"width": 180, "height": 320}})");
    // 32 pixels a unit: the pointer 64 pixels right of and 64 above the centre is (2, 2).
    c.write("pointer.jsonl", std::string(line) + "\n");
    const std::string binary = KESTRANE_BINARY, window = c.path("window.png"), headless = c.path("headless.png");
    ASSERT_EQ(shell("ASAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a -s '-screen 0 640x480x24' " + binary +
                    " play --content " + c.dir() + " --input " + c.path("pointer.jsonl") + " --frames 5 --screenshot " +
                    window + " > " + c.path("play.log") + " 2>&1"),
              0)
        << std::ifstream(c.path("play.log")).rdbuf();
    ASSERT_EQ(shell(binary + " run --content " + c.dir() + " --input " + c.path("pointer.jsonl") +
                    " --frames 5 --screenshot " + headless + " > /dev/null"),
              0);
    const Image shown = readImage(window), drawn = readImage(headless);
    ASSERT_EQ(shown.pixels.size(), drawn.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i) differing += shown.pixels[i] != drawn.pixels[i];
    EXPECT_EQ(differing, 0u);
    // The cursor's square is centred 64 pixels right of and 64 above the centre (y down in the image).
    const uint8_t* at = &shown.pixels[((160 - 64) * 180 + 90 + 64) * 4];
    EXPECT_EQ(at[1], 255) << "green cursor under the scripted pointer";
    const uint8_t* centre = &shown.pixels[(160 * 180 + 90) * 4];
    EXPECT_EQ(centre[1], 0) << "nothing at the centre";
    std::stringstream log;
    log << std::ifstream(c.path("play.log")).rdbuf();
    EXPECT_NE(log.str().find("F2 shows where the pointer is"), std::string::npos) << log.str();
  }
}

}  // namespace
}  // namespace kestrane::test
