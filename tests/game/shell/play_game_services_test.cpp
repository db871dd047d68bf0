// Sign-in and score reports: the order of calls to the client, the status texts, the strict
// score parse, and the local stand-in writing into its leaderboard store.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>

#include "game/shell/leaderboard_ids.h"
#include "game/shell/play_game_services.h"
#include "platform/services/local_game_services.h"
#include "platform/services/service_loop.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane {
namespace {

// Answers only when told to, in the order the test chooses.
class ScriptedServices : public GameServicesClient {
 public:
  // One entry per call in order of arrival, so a test can compare whole sequences.
  std::vector<std::string> calls;
  GameServicesConfiguration config;
  // Holds the latest sign-in callback only; a further Authenticate replaces it.
  std::function<void(SignInStatus)> signIn;
  // Grows in step with scores: reports[i] answers the report that carried scores[i].
  std::vector<std::function<void(bool)>> reports;
  std::vector<int64_t> scores;
  void InitializeInstance(const GameServicesConfiguration& c) override {
    calls.push_back("initialize");
    config = c;
  }
  void Activate() override {
    calls.push_back("activate");
    // Makes this client the active social platform, a global that TearDown has to reset.
    Social::setActive(this);
  }
  void Authenticate(SignInInteractivity level, std::function<void(SignInStatus)> done) override {
    calls.push_back("authenticate " + std::to_string(static_cast<int>(level)));
    signIn = std::move(done);
  }
  void ReportScore(int64_t score, const std::string& id, std::function<void(bool)> done) override {
    calls.push_back("report " + id);
    scores.push_back(score);
    reports.push_back(std::move(done));
  }
  void ShowLeaderboardUI() override { calls.push_back("screen"); }
};

class PlayGameServicesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    // The client must be in place before the frame below starts the component, which initialises
    // and signs in at once.
    setGameServicesClient(&client);
    pgs = test::object("Services")->AddComponent<PlayGameServices>();
    frames(1);
  }
  // The client is a member of the fixture, so both global pointers to it are cleared before it is
  // destroyed.
  void TearDown() override {
    setGameServicesClient(nullptr);
    Social::setActive(nullptr);
    test::EngineTest::TearDown();
  }
  ScriptedServices client;
  PlayGameServices* pgs;
};

TEST_F(PlayGameServicesTest, InitialisesActivatesThenSignsInMayPromptOnce) {
  // The 2 is the numeric value of the interactivity level handed to Authenticate.
  EXPECT_EQ(client.calls, (std::vector<std::string>{"initialize", "activate", "authenticate 2"}));
  EXPECT_TRUE(client.config.requestServerAuthCode);
  EXPECT_FALSE(client.config.forceRefresh);
  EXPECT_FALSE(client.config.enableSavedGames || client.config.requestEmail || client.config.requestIdToken ||
               client.config.hidePopups);
  EXPECT_EQ(pgs->debugtext, "playgames initialized");
  // The scripted client has not answered yet; check turns true with any answer, not just with
  // success.
  EXPECT_FALSE(pgs->check);
}

TEST_F(PlayGameServicesTest, EveryStatusButSuccessIsNotSuccessful) {
  const std::pair<SignInStatus, bool> cases[] = {{SignInStatus::Success, true},
                                                 {SignInStatus::Canceled, false},
                                                 {SignInStatus::AlreadyInProgress, false},
                                                 {SignInStatus::NetworkError, false}};
  for (auto [status, ok] : cases) {
    SCOPED_TRACE(signInStatusName(status));
    // Each round signs in again to get a fresh callback. Success comes first, so the later
    // statuses must turn signed_ from true back to false.
    pgs->Initialize();
    client.signIn(status);
    EXPECT_EQ(pgs->signed_, ok);
    EXPECT_TRUE(pgs->check);
    EXPECT_EQ(pgs->debugtext, ok ? "signin successfull" : "signin not successfull");
  }
}

TEST_F(PlayGameServicesTest, TheScoreTextMustBeASigned32BitWholeNumber) {
  // Blanks around the number are dropped, those inside it are not, and one leading sign is
  // allowed. 2147483647 is the largest value accepted; 2147483648 is refused, not wrapped or
  // clamped. The number must fill the whole text, so "4.5" and "0x10" do not pass as 4 and 0.
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {"  42 ", 42},        {"-7", -7},          {"+5", 5},           {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt}, {"4.5", std::nullopt}, {"", std::nullopt},
      {"   ", std::nullopt}, {"4 2", std::nullopt}, {"-", std::nullopt}, {"0x10", std::nullopt}};
  for (auto [text, expected] : cases) {
    SCOPED_TRACE(text);
    client.scores.clear();
    engine().log.clear();
    // A marker text: neither sending nor refusing a score may touch the status, which changes only
    // when an answer arrives.
    pgs->debugtext = "before";
    pgs->ScoreNumber = text;
    pgs->postscoreCampaignEasy();
    if (expected) {
      ASSERT_EQ(client.scores.size(), 1u);
      EXPECT_EQ(client.scores[0], *expected);
      EXPECT_FALSE(engine().log.contains("Score not reported"));
    } else {
      EXPECT_TRUE(client.scores.empty());
      EXPECT_EQ(engine().log.count("Score not reported: [" + std::string(text) + "]"), 1u);
    }
    EXPECT_EQ(pgs->debugtext, "before");
  }
}

TEST_F(PlayGameServicesTest, EachOperationReportsToItsBoardAndTheLastAnswerWins) {
  client.signIn(SignInStatus::Failed);  // a report is tried all the same
  pgs->ScoreNumber = "10";
  pgs->postscoreCampaignEasy();
  pgs->postscoreCampaignNormal();
  pgs->postscoreCampaignHard();
  pgs->postscoreBossesEasy();
  pgs->postscoreBossesNormal();
  pgs->postscoreBossesHard();
  std::vector<std::string> expected;
  // The comparison below relies on all() listing the boards in the order of the six calls above:
  // campaign, then bosses, each from easy to hard.
  for (const auto& [name, id] : LeaderboardIds::all()) {
    EXPECT_EQ(id.size(), 18u) << name;
    expected.push_back("report " + id);
  }
  // Skips the three calls made at start: initialize, activate and authenticate.
  EXPECT_EQ(std::vector<std::string>(client.calls.begin() + 3, client.calls.end()), expected);
  // The answers come back out of order. Report 1 succeeds, then report 0 fails, and the status
  // shows the failure because it was the last to arrive, though the first to be sent.
  client.reports[1](true);
  client.reports[0](false);
  EXPECT_EQ(pgs->debugtext, "not successfull");
  client.reports[2](true);
  EXPECT_EQ(pgs->debugtext, "successfully add score to leaderboard");
  // A successful report does not count as a sign-in; the failed status from the start still
  // stands.
  EXPECT_FALSE(pgs->signed_);
  pgs->showleaderboard();
  EXPECT_EQ(client.calls.back(), "screen");
}

TEST_F(PlayGameServicesTest, AnAnswerAfterTheComponentIsGoneChangesNothing) {
  pgs->ScoreNumber = "3";
  pgs->postscoreBossesHard();
  // Copied because the next component's Authenticate overwrites client.signIn, and the old
  // callback would be lost.
  auto oldSignIn = client.signIn;
  engine().destroy(&pgs->gameObject());
  auto* next = test::object("Next")->AddComponent<PlayGameServices>();
  frames(1);
  ASSERT_EQ(next->debugtext, "playgames initialized");
  // The first component's answers arrive late: they reach neither it (the sanitised build
  // would see a use of freed memory) nor its successor.
  oldSignIn(SignInStatus::Success);
  // This report was sent by the first component; its successor has sent none, so its status must
  // stay as it was after starting.
  client.reports[0](true);
  EXPECT_EQ(next->debugtext, "playgames initialized");
  EXPECT_FALSE(next->check);
}

// The local stand-in: sign-in after its delay, scores into the store, a locked store fails.
class LocalServicesTest : public test::EngineTest {
 protected:
  void start(json settings) {
    // The store goes into the test's own folder, and the settings are complete before the
    // component is created and started.
    settings["database"] = db();
    engine().settings.services = {{"gameServices", settings}};
    pgs = test::object("Services")->AddComponent<PlayGameServices>();
    frames(1);
  }
  std::string db() const { return dir.path("scores.db"); }
  test::TempContent dir;
  PlayGameServices* pgs = nullptr;
};

TEST_F(LocalServicesTest, SignsInAfterTheDelayWithTheConfiguredStatus) {
  start({{"signIn", "canceled"}, {"signInDelay", 0.2}});
  // At 60 frames a second, the starting frame and these five make 0.1 s, short of the 0.2 s delay;
  // ten more bring it to about 0.27 s, past it.
  frames(5);
  EXPECT_FALSE(pgs->check);
  frames(10);
  EXPECT_TRUE(pgs->check);
  EXPECT_FALSE(pgs->signed_);
  EXPECT_EQ(pgs->debugtext, "signin not successfull");
}

TEST_F(LocalServicesTest, AReportIsAcknowledgedAfterItIsStored) {
  start({{"signIn", "success"}});
  frames(40);
  EXPECT_EQ(pgs->debugtext, "signin successfull");
  pgs->ScoreNumber = "1200";
  pgs->postscoreCampaignNormal();
  // The answer is not given inside the call: the old status stands until the next frame.
  EXPECT_EQ(pgs->debugtext, "signin successfull");
  frames(1);
  EXPECT_EQ(pgs->debugtext, "successfully add score to leaderboard");
  // Reads the file through a store of its own, so the score is shown to be on disk and not just in
  // the client's memory.
  LeaderboardStore store;
  std::string error;
  ASSERT_TRUE(store.open(db(), error)) << error;
  std::vector<StoredScore> scores;
  ASSERT_TRUE(store.all(scores, error));
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].score, 1200);
  EXPECT_EQ(scores[0].leaderboard, LeaderboardIds::leaderboard_campaign_mode_score_normal_difficulty);
}

TEST_F(LocalServicesTest, ALockedOrBrokenStoreIsAFailedReport) {
  start({});
  // Another connection holds the write lock.
  LeaderboardStore other;
  std::string error;
  ASSERT_TRUE(other.open(db(), error)) << error;
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &raw), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. Until it is
  // released, the report cannot store its score and has to answer with failure.
  ASSERT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  pgs->ScoreNumber = "5";
  pgs->postscoreCampaignEasy();
  frames(1);
  EXPECT_EQ(pgs->debugtext, "not successfull");
  // Releases the lock. The same component then succeeds with the same score, so an earlier failure
  // is not remembered.
  sqlite3_exec(raw, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  pgs->postscoreCampaignEasy();
  frames(1);
  EXPECT_EQ(pgs->debugtext, "successfully add score to leaderboard");

  // Not a database at all.
  test::TempContent other2;
  // Lacks the header every SQLite file starts with, so SQLite refuses it as a database.
  other2.write("junk.db", std::string(4096, 'x'));
  // Changed while the component lives, so the report below has to take up the new path; one still
  // writing to scores.db would succeed.
  engine().settings.services["gameServices"]["database"] = other2.path("junk.db");
  pgs->postscoreCampaignEasy();
  frames(1);
  EXPECT_EQ(pgs->debugtext, "not successfull");
}

}  // namespace
}  // namespace kestrane
