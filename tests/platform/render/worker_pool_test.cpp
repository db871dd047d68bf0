#include "platform/render/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace kestrane {
namespace {

struct Tally {
  std::vector<std::atomic<int>> calls;
  explicit Tally(int n) : calls(static_cast<size_t>(n)) {}
  static void job(void* self, int task) { static_cast<Tally*>(self)->calls[static_cast<size_t>(task)]++; }
};

struct PoolCase {
  int helpers, called, tasks;
};

class WorkerPoolRuns : public testing::TestWithParam<PoolCase> {};

// Runs follow each other at once, so a helper still busy with, or waking late for, one run meets
// the next: each run's tasks must still be done once each, and by the time run() returns.
TEST_P(WorkerPoolRuns, EveryTaskOnceAndDoneOnReturn) {
  const PoolCase c = GetParam();
  WorkerPool pool(c.helpers);
  Tally tally(c.tasks);
  for (int run = 1; run <= 300; ++run) {
    pool.run(c.tasks, &Tally::job, &tally, c.called);
    for (int t = 0; t < c.tasks; ++t) ASSERT_EQ(tally.calls[static_cast<size_t>(t)].load(), run) << "task " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkerPoolRuns,
                         testing::Values(PoolCase{0, -1, 7}, PoolCase{3, -1, 1}, PoolCase{3, -1, 2},
                                         PoolCase{3, 1, 40}, PoolCase{3, -1, 40}, PoolCase{7, 7, 500},
                                         PoolCase{7, 0, 9}));

TEST(WorkerPool, NewNumberOfHelpersTakesEffect) {
  WorkerPool pool(2);
  Tally tally(16);
  pool.run(16, &Tally::job, &tally);
  pool.setHelpers(5);
  EXPECT_EQ(pool.helpers(), 5);
  pool.run(16, &Tally::job, &tally);
  pool.setHelpers(-1);
  EXPECT_EQ(pool.helpers(), 0);
  pool.run(16, &Tally::job, &tally);
  for (auto& c : tally.calls) EXPECT_EQ(c.load(), 3);
}

}  // namespace
}  // namespace kestrane
