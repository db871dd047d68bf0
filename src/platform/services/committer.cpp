#include "platform/services/committer.h"

#include <memory>

#include "platform/services/service_loop.h"

namespace kestrane {

// Longest that a paced frame waits for a commit's acknowledgement; a store that takes longer
// (a disk that has stalled) is acknowledged when it answers.
static constexpr double kCommitWaitSeconds = 30;

Committer::~Committer() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Committer::afterDurable(std::function<void()> hook) {
  afterDurable([hook = std::move(hook)](const Acknowledge& done) {
    if (hook) hook();
    done(true, {});
  });
}

void Committer::submit(Commit commit, Acknowledge acknowledge) {
  // The loop is looked up here, on the main thread: the committer's thread only gives to it.
  ServiceLoop& loop = serviceLoop();
  std::shared_ptr<ServiceLoop::Answer> answer = loop.expect(0, kCommitWaitSeconds);
  // The acknowledgement, on the main thread, once the commit has run and what follows a durable
  // one is done: in the same frame when that is done at once, else in the first frame after.
  auto finish = [&loop, answer, hook = afterDurable_, acknowledge = std::move(acknowledge)](bool ok, std::string error) {
    loop.give(answer, [&loop, ok, error = std::move(error), hook, acknowledge] {
      if (!ok || !hook) {
        if (acknowledge) acknowledge(ok, error);
        return;
      }
      auto landing = std::make_shared<bool>(true);
      hook([&loop, landing, acknowledge](bool kept, const std::string& why) {
        if (!acknowledge) return;
        if (*landing) acknowledge(kept, why);
        else loop.post([acknowledge, kept, why] { acknowledge(kept, why); });
      });
      *landing = false;
    });
  };
  if (!threaded_) {
    std::string error;
    const bool ok = commit(error);
    finish(ok, std::move(error));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({std::move(commit), std::move(finish)});
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void Committer::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with nothing left to commit
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    std::string error;
    const bool ok = job.commit(error);
    job.finish(ok, std::move(error));
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

void Committer::drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

}  // namespace kestrane
