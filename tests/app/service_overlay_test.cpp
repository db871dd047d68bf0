// The play window's overlay: the leaderboard screen names every board by its title in the
// loaded language (never by its identifier), and the shell's notices stand for their time.
#include <gtest/gtest.h>

#include <map>

#include "app/service_overlay.h"
#include "game/shell/game_multi_lang.h"
#include "game/shell/leaderboard_ids.h"
#include "game/shell/shell_notice.h"
#include "platform/engine/engine.h"
#include "platform/services/leaderboard_store.h"
#include "platform/services/local_game_services.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane {
namespace {

// The language table and the known boards are kept outside the engine object and would outlive a
// test, so they are reset on both sides of each one. The content folder is the shipped one, for
// its texts, while the scores go to a temporary database.
class OverlayTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    GameMultiLang::DropTable();
    engine().settings.contentDir = KESTRANE_CONTENT_DIR;
    engine().settings.services = {{"gameServices", {{"database", dir.path("scores.db")}}}};
    std::vector<std::string> ids;
    // Only the identifiers are handed on; the names that pair with them must not show on the
    // screen either.
    for (const auto& [name, id] : LeaderboardIds::all()) ids.push_back(id);
    setKnownLeaderboards(ids);
  }
  void TearDown() override {
    setKnownLeaderboards({});
    GameMultiLang::DropTable();
    test::EngineTest::TearDown();
  }
  // Loads a language through a new GameMultiLang component, as a scene would. A later call
  // replaces the table of an earlier one, which the cases that go from "en" to "ru" rely on.
  void language(const std::string& code) {
    auto* lang = test::object("Texts " + code)->AddComponent<GameMultiLang>();
    lang->defaultLang = code;
    lang->LoadLanguage();
  }
  test::TempContent dir;
};

TEST_F(OverlayTest, TheLeaderboardScreenNamesTheBoardsInThePlayersLanguage) {
  {
    // The block ends the store's life before the screen reads the same file.
    LeaderboardStore store;
    std::string error;
    ASSERT_TRUE(store.open(dir.path("scores.db"), error)) << error;
    ASSERT_TRUE(store.add(LeaderboardIds::leaderboard_campaign_mode_score_easy_difficulty, 1200, "Ann", error));
    ASSERT_TRUE(store.add(LeaderboardIds::leaderboard_campaign_mode_score_easy_difficulty, 900, "Bo", error));
    ASSERT_TRUE(store.add(LeaderboardIds::leaderboard_bosses_mode_score_hard_difficulty, 77, "Ann", error));
    // This identifier is not among the known boards, so its score has to appear under the general
    // "Other leaderboard" title.
    ASSERT_TRUE(store.add("SomeRetiredBoardId", 5, "Cy", error));
  }
  struct Case {
    const char* code;  // "" for none loaded
    std::vector<std::string> shown;
  };
  // The order matters: the case with no language must come first, because a table once loaded
  // stays for the cases after it.
  const Case cases[] = {
      {"", {"Leaderboards", "Campaign: Easy\n1. 1200 Ann   2. 900 Bo", "Campaign: Normal\nno scores yet",
            "Bosses: Hard\n1. 77 Ann", "Other leaderboard\n1. 5 Cy", "(tap to close)"}},
      {"en", {"Leaderboards", "Campaign: Easy\n1. 1200 Ann   2. 900 Bo", "Bosses: Normal\nno scores yet"}},
      {"ru", {"Рекорды", "Кампания: лёгкая\n1. 1200 Ann   2. 900 Bo", "Кампания: обычная\nпока нет рекордов",
              "Боссы: трудная\n1. 77 Ann", "Другая таблица\n1. 5 Cy", "(коснитесь, чтобы закрыть)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    if (*c.code) language(c.code);
    const std::string text = leaderboardScreenText();
    for (const std::string& part : c.shown) EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    for (const auto& [name, id] : LeaderboardIds::all()) {
      EXPECT_EQ(text.find(id), std::string::npos) << text;
      EXPECT_EQ(text.find(name), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("SomeRetiredBoardId"), std::string::npos) << text;
  }
}

// Each table is checked against every table, itself included, so a key missing on either side is
// found and no text may be empty.
TEST_F(OverlayTest, EveryShippedLanguageHasEveryKeyOfTheOthers) {
  const char* codes[] = {"en", "ru"};
  std::map<std::string, GameMultiLang::Table> tables;
  for (const char* code : codes) {
    language(code);
    ASSERT_NE(GameMultiLang::Fields(), nullptr);
    // A copy is needed, since loading the next language changes what Fields() gives.
    tables[code] = *GameMultiLang::Fields();
  }
  for (const auto& [code, table] : tables)
    for (const auto& [other, otherTable] : tables)
      for (const auto& entry : otherTable) {
        const auto it = table.find(entry.first);
        EXPECT_TRUE(it != table.end()) << code << " lacks " << entry.first << " of " << other;
        if (it != table.end()) {
          EXPECT_FALSE(it->second.empty()) << code << " " << entry.first;
        }
      }
}

// The text is written to the path that SetUp names as the database, so the screen meets a file
// that is there but is no database, and must answer with a message in the loaded language.
TEST_F(OverlayTest, AStoreThatCannotBeReadIsSaidSo) {
  dir.write("scores.db", "not a database at all, but long enough to be read as one's header......");
  language("ru");
  EXPECT_NE(leaderboardScreenText().find("Таблицы рекордов сейчас недоступны."), std::string::npos)
      << leaderboardScreenText();
}

TEST_F(OverlayTest, ANoticeStandsForItsTimeThenGoes) {
  installServiceOverlay();
  frames(1);
  GameObject* band = engine().find("Service Overlay/Notice");
  // The band is found while inactive and the pointer is kept to the end, so the overlay must
  // switch this one object on and off and not build it anew.
  ASSERT_NE(band, nullptr);
  EXPECT_FALSE(band->activeSelf());
  language("ru");
  // The Russian table has the key "feedback_sent", so its text must win over the English one
  // passed here.
  ShellNotice::show("feedback_sent", "Thank you! Your feedback was sent.");
  frames(1);
  EXPECT_TRUE(band->activeSelf());
  GameObject* line = engine().find("Service Overlay/Notice/Text");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetComponent<Text>()->text, "Спасибо! Отзыв отправлен.");
  // At 60 frames a second, with N frames up, the band is checked N - 9 frames after show, still
  // there, and at N + 11, gone. The margin keeps the test from resting on the exact frame.
  const int framesUp = static_cast<int>(ShellNotice::kSeconds * 60);
  frames(framesUp - 10);
  EXPECT_TRUE(band->activeSelf());
  frames(20);
  EXPECT_FALSE(band->activeSelf());
}

}  // namespace
}  // namespace kestrane
