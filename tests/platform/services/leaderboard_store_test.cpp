// The leaderboard store: a score acknowledged to the game survives its process being killed at
// any moment, and reading back orders each board best first.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include <sqlite3.h>

#include "platform/services/leaderboard_store.h"
#include "support/temp_content.h"

namespace kestrane {
namespace {

// In a child process: adds scores from `first` on, writing each to `ack` once add() says it
// committed, until killed.
[[noreturn]] void writer(const std::string& db, int first, int ack) {
  LeaderboardStore store;
  std::string error;
  if (!store.open(db, error)) _exit(3);
  for (int i = first;; ++i) {
    const std::string board = i % 2 ? "odd" : "even";
    // A score skipped here may leave a gap in the numbers, which is harmless because the parent
    // checks only those that come through `ack`.
    if (!store.add(board, i, "Writer", error)) continue;  // the store was busy: not acknowledged
    if (write(ack, &i, sizeof i) != sizeof i) _exit(4);
  }
}

TEST(LeaderboardStore, EveryAcknowledgedScoreSurvivesAKilledWriter) {
  test::TempContent dir;
  const std::string db = dir.path("board.db");
  std::set<int> acknowledged;
  int next = 0;
  for (int round = 0; round < 8; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writer(db, next, fds[1]);
    }
    // The parent must drop its own copy of the write end: the read loop below ends at end of file,
    // which comes only when no process holds that end open.
    close(fds[1]);
    // The delay grows from 40 ms to 159 ms over the rounds, so the kills land at different points
    // of the writer's work.
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + 17 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // An exit with code 3 or 4 is no kill by signal, so a failed open or a failed pipe write stops
    // the test here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    int i;
    while (read(fds[0], &i, sizeof i) == sizeof i) acknowledged.insert(i);
    close(fds[0]);
    // The set is ordered, so this is the highest score yet: after 57 the next writer starts at
    // 1057, well clear of a score committed just before the kill but never acknowledged.
    if (!acknowledged.empty()) next = *acknowledged.rbegin() + 1000;
  }
  ASSERT_GT(acknowledged.size(), 8u) << "too few writes to show anything";

  LeaderboardStore store;
  std::string error;
  ASSERT_TRUE(store.open(db, error)) << error;
  std::vector<StoredScore> all;
  ASSERT_TRUE(store.all(all, error)) << error;
  std::set<int> stored;
  for (const StoredScore& s : all) {
    stored.insert(static_cast<int>(s.score));
    EXPECT_EQ(s.leaderboard, s.score % 2 ? "odd" : "even");
  }
  // Checked one way only, since a writer killed between commit and acknowledgement leaves a stored
  // score the parent never heard of.
  for (int i : acknowledged) EXPECT_TRUE(stored.count(i)) << "acknowledged score " << i << " was lost";
}

TEST(LeaderboardStore, BoardsReadBestFirstAndABrokenFileFailsToOpen) {
  test::TempContent dir;
  LeaderboardStore store;
  std::string error;
  ASSERT_TRUE(store.open(dir.path("nested/folder/b.db"), error)) << error;
  // Added out of order, with -3 as the one that a limit of three must leave out.
  for (int64_t s : {int64_t{5}, INT64_MAX, int64_t{-3}, int64_t{12}}) ASSERT_TRUE(store.add("b", s, "P", error)) << error;
  ASSERT_TRUE(store.add("a", 1, "P", error));
  std::vector<StoredScore> best;
  ASSERT_TRUE(store.best("b", 3, best, error));
  ASSERT_EQ(best.size(), 3u);
  EXPECT_EQ(best[0].score, INT64_MAX);
  EXPECT_EQ(best[1].score, 12);
  EXPECT_EQ(best[2].score, 5);

  dir.write("junk.db", std::string(8192, 'j'));
  LeaderboardStore junk;
  EXPECT_FALSE(junk.open(dir.path("junk.db"), error));
  EXPECT_FALSE(junk.add("b", 1, "P", error));
}

// Writes a store as another program might: no constraints, and rows of every wrong kind.
void writeForeignStore(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string longName(LeaderboardStore::kMaxStoredTextBytes + 1, 'n');
  const std::string sql =
      "CREATE TABLE scores (id INTEGER PRIMARY KEY, leaderboard, score, player, reported_at);"
      "INSERT INTO scores (leaderboard, score, player, reported_at) VALUES "
      "('b', 7, 'Good', 1.5e9), (NULL, 1, 'P', 0), ('b', NULL, 'P', 0), ('b', 2, NULL, 0), ('b', 3, 'P', NULL),"
      "('b', 'four', 'P', 0), ('b', 5.5, 'P', 0), (x'00ff', 6, 'P', 0), ('b', 8, '" + longName + "', 0),"
      "('b', 9, 'Old', -1e308);";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(LeaderboardStore, RowsThatAreNotScoresAreLeftOutAndCounted) {
  test::TempContent dir;
  writeForeignStore(dir.path("foreign.db"));
  LeaderboardStore store;
  std::string error;
  ASSERT_TRUE(store.openToRead(dir.path("foreign.db"), error)) << error;
  std::vector<StoredScore> all;
  ASSERT_TRUE(store.all(all, error)) << error;
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].player, "Old");
  EXPECT_EQ(all[0].reportedAt, -1e308);  // a finite time is kept; its printing holds it in range
  EXPECT_EQ(all[1].player, "Good");
  EXPECT_EQ(store.skippedRows(), 8u);
  std::vector<StoredScore> best;
  ASSERT_TRUE(store.best("b", 5, best, error));
  EXPECT_EQ(best.size(), 2u);
  // Opened to read, it never writes.
  EXPECT_FALSE(store.add("b", 1, "P", error));
}

}  // namespace
}  // namespace kestrane
