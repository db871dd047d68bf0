// The progress store: a win stays a win and the best score and stars only go up; settings are
// kept; and a process killed in the middle of writing keeps every result it was told had been
// saved.
#include "platform/services/progress_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/temp_content.h"

namespace kestrane::test {
namespace {

TEST(ProgressStore, AWinStaysAndTheBestOnlyGoesUp) {
  TempContent dir;
  ProgressStore store;
  std::string error;
  ASSERT_TRUE(store.open(dir.path("progress.db"), error)) << error;
  struct Round {
    bool won;
    int64_t score;
    int stars;
    bool wonAfter;
    int64_t bestAfter;
    int starsAfter;
  };
  const Round rounds[] = {
      {false, 0, 0, false, 0, 0},    // a loss before any win
      {true, 500, 2, true, 500, 2},  // the first win
      {true, 300, 1, true, 500, 2},  // a worse win keeps the best
      {false, 0, 0, true, 500, 2},   // a loss after a win keeps the win
      {true, 900, 3, true, 900, 3},  // a better one raises both
  };
  for (const Round& r : rounds) {
    ASSERT_TRUE(store.record("campaign", "Level1", 1, r.won, r.score, r.stars, error)) << error;
    const LevelProgress p = store.level("campaign", "Level1", 1);
    EXPECT_EQ(p.won, r.wonAfter);
    EXPECT_EQ(p.best, r.bestAfter);
    EXPECT_EQ(p.stars, r.starsAfter);
  }
  // Difficulties and modes are kept apart.
  EXPECT_FALSE(store.level("campaign", "Level1", 2).won);
  EXPECT_FALSE(store.level("bosses", "Level1", 1).won);

  ASSERT_TRUE(store.setSetting("language", "ru", error)) << error;
  store.close();
  ProgressStore again;
  ASSERT_TRUE(again.open(dir.path("progress.db"), error)) << error;
  EXPECT_EQ(again.setting("language"), "ru");
  EXPECT_EQ(again.setting("difficulty", "1"), "1");
  EXPECT_EQ(again.level("campaign", "Level1", 1).best, 900);
  std::vector<LevelProgress> all;
  ASSERT_TRUE(again.all(all, error)) << error;
  EXPECT_EQ(all.size(), 1u);
}

TEST(ProgressStore, AWriterKilledMidWayKeepsEveryAcknowledgedResult) {
  TempContent dir;
  const std::string path = dir.path("progress.db");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The writer: one result after another, each acknowledged on the pipe once committed.
    close(pipeFds[0]);
    ProgressStore store;
    std::string error;
    if (!store.open(path, error)) _exit(3);
    for (int i = 1;; ++i) {
      if (!store.record("campaign", "L" + std::to_string(i % 50), i % 3, true, i, 1 + i % 3, error)) _exit(4);
      if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
    }
  }
  close(pipeFds[1]);
  int last = 0, got = 0;
  // Enough acknowledgements that the writer is well into its work, then kill it mid-stride.
  while (got < 120 && read(pipeFds[0], &last, sizeof last) == static_cast<ssize_t>(sizeof last)) ++got;
  kill(child, SIGKILL);
  // Acknowledgements already on their way count too: they were sent after a commit.
  int more;
  while (read(pipeFds[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) last = more;
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
  ASSERT_GE(last, 120);

  ProgressStore store;
  std::string error;
  ASSERT_TRUE(store.open(path, error)) << error;
  // The best of each level is the highest acknowledged write to it (or a later, unacknowledged one).
  for (int level = 0; level < 50; ++level)
    for (int d = 0; d < 3; ++d) {
      int best = 0;
      for (int i = 1; i <= last; ++i)
        if (i % 50 == level && i % 3 == d) best = i;
      if (best == 0) continue;
      const LevelProgress p = store.level("campaign", "L" + std::to_string(level), d);
      EXPECT_TRUE(p.won) << level << " " << d;
      EXPECT_GE(p.best, best) << level << " " << d;
    }
}

}  // namespace
}  // namespace kestrane::test
