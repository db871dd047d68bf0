// The shipped game as a player meets it: every campaign and boss level is won with the input it
// ships and lost without any, at every difficulty, the same way for the same seed; a win unlocks the next level in
// the progress store that `kestrane levels` reads; every level passes `check` without a warning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "app/kestrane_in_process.h"
#include "game/arcade/level_catalog.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

const std::string kContent = KESTRANE_CONTENT_DIR;

// Each test writes its progress into a data folder of its own, and gives back the folder that
// was set before (the whole program's own, so later tests never reach the user's store).
class DataFolder {
 public:
  DataFolder() {
    if (const char* before = std::getenv("XDG_DATA_HOME")) before_ = before;
    setenv("XDG_DATA_HOME", dir_.dir().c_str(), 1);
  }
  ~DataFolder() {
    if (before_) setenv("XDG_DATA_HOME", before_->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }

 private:
  TempContent dir_;
  std::optional<std::string> before_;
};

std::vector<CatalogLevel> shippedLevels() {
  LevelCatalog catalog;
  std::string error;
  EXPECT_TRUE(catalog.load(kContent, error)) << error;
  return catalog.levels();
}

TEST(ShippedGame, TheCatalogHasTwelveCampaignAndThreeBossLevels) {
  int campaign = 0, bosses = 0;
  for (const CatalogLevel& l : shippedLevels()) {
    campaign += l.mode == "campaign";
    bosses += l.mode == "bosses";
  }
  EXPECT_GE(campaign, 12);
  EXPECT_GE(bosses, 3);
}

// The shipped content with the project's difficulty (a global, 1 as shipped) set to another
// value: every other entry is a link to the shipped one.
class ContentAtDifficulty {
 public:
  explicit ContentAtDifficulty(int difficulty) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& e : fs::directory_iterator(kContent))
      if (e.path().filename() != "project.json") fs::create_symlink(e.path(), dir_.path(e.path().filename().string()));
    std::string project = readFile(kContent + "/project.json");
    const std::string shipped = "\"difficulty\": {\"int\": 1}";
    const size_t at = project.find(shipped);
    EXPECT_NE(at, std::string::npos) << "project.json sets the difficulty global";
    if (at != std::string::npos)
      project.replace(at, shipped.size(), "\"difficulty\": {\"int\": " + std::to_string(difficulty) + "}");
    dir_.write("project.json", project);
  }
  const std::string& dir() const { return dir_.dir(); }

 private:
  TempContent dir_;
};

// Each level's shipped input wins it at every difficulty (hard has fewer shots and less time,
// and the same shots still fit in them), and no input loses it.
TEST(ShippedGame, EveryLevelIsWonWithItsInputAndLostWithoutInputAtEveryDifficulty) {
  const struct {
    int difficulty;
    const char* name;
  } kDifficulties[] = {{0, "easy"}, {1, "normal"}, {2, "hard"}};
  for (const auto& d : kDifficulties) {
    ContentAtDifficulty content(d.difficulty);
    const std::string dump = content.dir() + "/dump.json";
    for (const CatalogLevel& l : shippedLevels()) {
      SCOPED_TRACE(l.scene + " at " + d.name);
      DataFolder data;
      const std::string input = kContent + "/" + l.scene + ".input";
      ASSERT_TRUE(std::filesystem::exists(input)) << input;
      // Long enough for the slowest level's time limit (100 s at easy) to run out.
      const std::vector<std::string> run = {"run", l.scene, "--content", content.dir(), "--seed", "7", "--frames", "6600"};
      std::vector<std::string> dumped = run;
      dumped.insert(dumped.end(), {"--input", input, "--dump", dump});
      CommandResult won = kestraneCommand(dumped);
      ASSERT_EQ(won.status, 0) << won.err;
      EXPECT_NE(won.out.find("\nlevel: " + l.scene + "\nresult: won\n"), std::string::npos) << won.out;
      EXPECT_TRUE(std::regex_search(won.out, std::regex("\nstars: [123]\n"))) << won.out;
      EXPECT_EQ(won.out.find("warning:"), std::string::npos) << won.out;
      EXPECT_EQ(won.out.find("error:"), std::string::npos) << won.out;
      EXPECT_NE(readFile(dump).find("\"difficultyPlayed\": " + std::to_string(d.difficulty)), std::string::npos)
          << "the round was played at " << d.name;

      CommandResult again = kestraneCommand(dumped);
      EXPECT_EQ(again.out, won.out) << "the same seed and input play the same";

      CommandResult idle = kestraneCommand(run);
      ASSERT_EQ(idle.status, 0) << idle.err;
      EXPECT_NE(idle.out.find("\nresult: lost\nstars: 0\n"), std::string::npos) << idle.out;
    }
  }
}

TEST(ShippedGame, WinningTheFirstLevelUnlocksTheSecondWithTheBestScore) {
  DataFolder data;
  CommandResult before = kestraneCommand({"levels"});
  ASSERT_EQ(before.status, 0) << before.err;
  EXPECT_NE(before.out.find("\ncampaign 2 Level2  easy: locked  normal: locked  hard: locked\n"), std::string::npos)
      << before.out;

  CommandResult run = kestraneCommand({"run", "Level1", "--frames", "300", "--input", kContent + "/Level1.input"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run.out, m, std::regex("\nscore: ([0-9]+)\n"))) << run.out;
  const std::string score = m[1];

  CommandResult after = kestraneCommand({"levels"});
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_TRUE(std::regex_search(after.out, std::regex("\ncampaign 1 Level1  easy: unlocked  normal: unlocked best " +
                                                      score + " stars [123]  hard: unlocked\n")))
      << after.out;
  EXPECT_NE(after.out.find("\ncampaign 2 Level2  easy: locked  normal: unlocked  hard: locked\n"), std::string::npos)
      << after.out;
  EXPECT_NE(after.out.find("\nbosses 1 Boss1  easy: unlocked  normal: unlocked  hard: unlocked\n"), std::string::npos)
      << after.out;
}

TEST(ShippedGame, EveryShippedSceneChecksWithoutWarnings) {
  CommandResult r = kestraneCommand({"check"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

// A press that a button takes never reaches the level: a drag that starts on the pause button
// and ends on the field shoots nothing (and clicks nothing). A click pauses; Back resumes.
TEST(ShippedGame, ThePauseButtonTakesItsPressAndBackResumes) {
  DataFolder data;
  TempContent in;
  in.write("input", R"({"frame": 10, "pointer": [506, 916], "press": 0}
{"frame": 11, "pointer": [300, 700]}
{"frame": 12, "pointer": [270, 200]}
{"frame": 13, "release": 0}
{"frame": 30, "pointer": [506, 916], "press": 0}
{"frame": 31, "release": 0}
{"frame": 50, "key": "back"}
)");
  auto pausedAt = [&](int frames, std::string* out) {
    TempContent dump;
    CommandResult r = kestraneCommand({"run", "Level1", "--frames", std::to_string(frames), "--input", in.path("input"),
                                       "--dump", dump.path("d.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    if (out) *out = r.out;
    std::ifstream f(dump.path("d.json"));
    std::stringstream text;
    text << f.rdbuf();
    return text.str().find("\"paused\": true") != std::string::npos;
  };
  std::string out;
  EXPECT_FALSE(pausedAt(20, &out));
  EXPECT_NE(out.find("ball Ball: position (0.000, -3.200), speed 0.000"), std::string::npos) << "no shot: " << out;
  EXPECT_TRUE(pausedAt(40, nullptr));
  EXPECT_FALSE(pausedAt(60, &out));
  EXPECT_NE(out.find("\nresult: playing\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace kestrane::test

namespace kestrane::test {
namespace {

// Level1 won again and again through Retry: its scene lines play on every start.
TEST(ShippedGame, InterstitialsComeAfterAWinAndNeverOnTwoChangesInARow) {
  DataFolder data;
  TempContent in;
  in.write("rounds", R"({"scene": "Level1", "frame": 20, "pointer": [270, 400], "press": 0}
{"scene": "Level1", "frame": 24, "pointer": [270, 300]}
{"scene": "Level1", "frame": 28, "pointer": [270, 200]}
{"scene": "Level1", "frame": 32, "release": 0}
{"scene": "Level1", "frame": 160, "pointer": [120, 420], "press": 0}
{"scene": "Level1", "frame": 162, "release": 0}
)");
  CommandResult r = kestraneCommand({"run", "Level1", "--frames", "2400", "--input", in.path("rounds")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<char> events;  // 'w' a win, 'a' an interstitial, in log order
  std::istringstream log(r.out);
  for (std::string line; std::getline(log, line);) {
    if (line.find("Progress saved: Level1 won") != std::string::npos) events.push_back('w');
    if (line.find("Interstitial before Level1") != std::string::npos) events.push_back('a');
  }
  const std::string order(events.begin(), events.end());
  // One in three changes of level: none after the first win, two rounds at least between two.
  EXPECT_EQ(order.substr(0, 8), "wwwawwwa") << order << "\n" << r.out;
}

// Out of shots: the result offers a video, and watching it to the end gives the shot that wins.
TEST(ShippedGame, TheRewardedVideoGivesOneMoreShot) {
  DataFolder data;
  TempContent in;
  std::string lines;
  // Four short pushes sideways use up the shots at normal without touching a gem.
  for (int i = 0; i < 4; ++i) {
    const int f = 20 + 80 * i, x = i % 2 ? 250 : 290;
    lines += "{\"frame\": " + std::to_string(f) + ", \"pointer\": [270, 400], \"press\": 0}\n";
    lines += "{\"frame\": " + std::to_string(f + 3) + ", \"pointer\": [" + std::to_string(x) + ", 400]}\n";
    lines += "{\"frame\": " + std::to_string(f + 6) + ", \"release\": 0}\n";
  }
  lines += R"({"frame": 460, "pointer": [270, 336], "press": 0}
{"frame": 462, "release": 0}
{"frame": 760, "pointer": [270, 400], "press": 0}
{"frame": 764, "pointer": [270, 300]}
{"frame": 768, "pointer": [270, 200]}
{"frame": 772, "release": 0}
)";
  in.write("video", lines);
  TempContent out;
  CommandResult r = kestraneCommand({"run", "Level1", "--frames", "1000", "--input", in.path("video")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nlevel: Level1\nresult: won\n"), std::string::npos) << r.out;

  // Without the video the same shots lose.
  lines.resize(lines.find("{\"frame\": 460"));
  in.write("novideo", lines);
  CommandResult lost = kestraneCommand({"run", "Level1", "--frames", "1000", "--input", in.path("novideo")});
  EXPECT_NE(lost.out.find("\nresult: lost\n"), std::string::npos) << lost.out;
}

}  // namespace
}  // namespace kestrane::test

namespace kestrane::test {
namespace {

// Menu, level select, a win, back to the menu, again and again: the menu's loader survives the
// loads it makes, and the scenes after it let go of the finished ones, so none piles up.
TEST(ShippedGame, GoingRoundTheMenuLeavesNoLoadersBehind) {
  DataFolder data;
  TempContent in;
  std::ifstream play(kContent + "/Play.input");
  std::stringstream lines;
  lines << play.rdbuf();
  in.write("loop", lines.str() + "{\"scene\": \"Level1\", \"frame\": 160, \"pointer\": [270, 420], \"press\": 0}\n"
                                 "{\"scene\": \"Level1\", \"frame\": 162, \"release\": 0}\n");
  CommandResult r =
      kestraneCommand({"run", "--frames", "1500", "--input", in.path("loop"), "--dump", in.path("dump.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  size_t wins = 0;
  for (size_t at = r.out.find("Progress saved"); at != std::string::npos; at = r.out.find("Progress saved", at + 1)) ++wins;
  EXPECT_GE(wins, 4u) << r.out;
  std::ifstream dump(in.path("dump.json"));
  std::stringstream text;
  text << dump.rdbuf();
  size_t loaders = 0;
  for (size_t at = text.str().find("\"path\": \"Loader\""); at != std::string::npos;
       at = text.str().find("\"path\": \"Loader\"", at + 1))
    ++loaders;
  EXPECT_LE(loaders, 1u);
}

}  // namespace
}  // namespace kestrane::test

namespace kestrane::test {
namespace {

// The difficulty chosen in the level select changes the level's numbers, and the score goes to
// the board of the mode and difficulty played.
TEST(ShippedGame, TheChosenDifficultySetsTheLimitsAndTheBoard) {
  DataFolder data;
  TempContent in;
  std::ifstream level(kContent + "/Level1.input");
  std::stringstream shot;
  shot << level.rdbuf();
  // Difficulty: Normal -> Hard, then level 1.
  in.write("hard", R"({"scene": "Levels", "frame": 10, "pointer": [270, 712], "press": 0}
{"scene": "Levels", "frame": 12, "release": 0}
{"scene": "Levels", "frame": 20, "pointer": [82, 610], "press": 0}
{"scene": "Levels", "frame": 22, "release": 0}
)" + shot.str());
  CommandResult hard = kestraneCommand({"run", "Levels", "--frames", "400", "--input", in.path("hard")});
  ASSERT_EQ(hard.status, 0) << hard.err;
  EXPECT_NE(hard.out.find("\nlevel: Level1\nresult: won\n"), std::string::npos) << hard.out;
  EXPECT_NE(hard.out.find("to leaderboard_campaign_mode_score_hard_difficulty: successfully"), std::string::npos)
      << hard.out;

  // Hard -> Easy, the bosses tab, the first boss: easy's shots.
  in.write("easy", R"({"scene": "Levels", "frame": 10, "pointer": [270, 712], "press": 0}
{"scene": "Levels", "frame": 12, "release": 0}
{"scene": "Levels", "frame": 20, "pointer": [386, 780], "press": 0}
{"scene": "Levels", "frame": 22, "release": 0}
{"scene": "Levels", "frame": 30, "pointer": [82, 610], "press": 0}
{"scene": "Levels", "frame": 32, "release": 0}
)");
  CommandResult easy =
      kestraneCommand({"run", "Levels", "--frames", "80", "--input", in.path("easy"), "--dump", in.path("dump.json")});
  ASSERT_EQ(easy.status, 0) << easy.err;
  EXPECT_NE(easy.out.find("\nlevel: Boss1\n"), std::string::npos) << easy.out;
  std::ifstream dump(in.path("dump.json"));
  std::stringstream text;
  text << dump.rdbuf();
  EXPECT_NE(text.str().find("\"difficultyPlayed\": 0"), std::string::npos);
  EXPECT_NE(text.str().find("\"shotsLeft\": 14"), std::string::npos) << "Boss1's shots at easy";
}

}  // namespace
}  // namespace kestrane::test
