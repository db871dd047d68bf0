// The shipped menu and the first level as the README's first command plays them (Play, the
// first level of the level select, its winning shot): the sign-in, the network check and the
// score report reach the summary, the score lands in the store that `kestrane scores` prints,
// and the menu's language switch shows Russian.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/kestrane_in_process.h"
#include "platform/render/png_io.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// No test of this program writes into the user's own leaderboard store.
class OwnDataFolder : public ::testing::Environment {
 public:
  void SetUp() override { setenv("XDG_DATA_HOME", dir_.dir().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

 private:
  TempContent dir_;
};
const auto* const kOwnDataFolder = ::testing::AddGlobalTestEnvironment(new OwnDataFolder);

TEST(ShippedShell, TheFirstCommandSignsInChecksTheNetworkAndReportsTheScore) {
  CommandResult r = kestraneCommand({"run", "--frames", "240", "--input", KESTRANE_CONTENT_DIR "/Play.input"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nlevel: Level1\nresult: won\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nsign-in: signin successfull\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nnetwork: Network"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nscore reports: 1, last "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("leaderboard_campaign_mode_score_normal_difficulty: successfully add score to leaderboard"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;

  CommandResult scores = kestraneCommand({"scores"});
  ASSERT_EQ(scores.status, 0) << scores.err;
  EXPECT_NE(scores.out.find("leaderboard_campaign_mode_score_normal_difficulty (CgkIk7Xq4fIbEAIQAg):\n  1. "),
            std::string::npos)
      << scores.out;
}

TEST(ShippedShell, TheLanguageButtonSwitchesTheMenuToRussian) {
  TempContent out;
  // The language button sits at the top right of the 540 x 960 screen.
  out.write("click", "{\"frame\": 3, \"pointer\": [455, 920], \"press\": 0}\n{\"frame\": 4, \"release\": 0}\n");
  CommandResult en = kestraneCommand({"run", "Menu", "--frames", "12", "--screenshot", out.path("en.png")});
  CommandResult ru = kestraneCommand(
      {"run", "Menu", "--frames", "12", "--input", out.path("click"), "--screenshot", out.path("ru.png")});
  ASSERT_EQ(en.status, 0) << en.err;
  ASSERT_EQ(ru.status, 0) << ru.err;
  EXPECT_EQ(ru.out.find("error:"), std::string::npos) << ru.out;
  Image a, b;
  std::string error;
  ASSERT_TRUE(readPng(out.path("en.png"), a, error)) << error;
  ASSERT_TRUE(readPng(out.path("ru.png"), b, error)) << error;
  // The play button's label (rows around the button's centre) reads differently.
  auto row = [](const Image& img, int y) {
    return std::vector<uint8_t>(img.pixels.begin() + y * img.width * 4, img.pixels.begin() + (y + 1) * img.width * 4);
  };
  const int playRow = 480 - 8 + 6;  // the play button sits 8 pixels above the centre
  EXPECT_NE(row(a, playRow), row(b, playRow));
  // The title is a name and stays as it is.
  EXPECT_EQ(row(a, 150), row(b, 150));
}

}  // namespace
}  // namespace kestrane::test
