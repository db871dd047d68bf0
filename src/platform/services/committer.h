#pragma once
// Commits of a local store, off the frame thread: each commit runs, in the order submitted, on a
// thread of the committer's own, so that no frame waits for the disk; its acknowledgement lands
// on the main thread through the service loop once it has committed (paced by game time, in the
// next frame, which waits for it: a seeded headless run still repeats). Without threads (the
// browser build, or a committer made inline) a commit runs at once on the calling thread, and
// its acknowledgement still lands in the next frame.
//
// Any store can use one: the commit is a function that does the store's work and says whether
// it is durable; afterDurable() is the one place called, on the main thread, after each commit
// that is (before its acknowledgement), for whatever must follow durable data. When that takes
// time of its own (the browser writing its storage through), the acknowledgement waits for it
// and the frames do not: it lands in the first frame after it is done.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kestrane {

class Committer {
 public:
  // Runs on the committer's thread (or inline): true once the data is durable, else false with
  // the reason in `error`.
  using Commit = std::function<bool(std::string& error)>;
  // Runs on the main thread after the commit: its outcome.
  using Acknowledge = std::function<void(bool ok, const std::string& error)>;
  // What follows a durable commit, on the main thread: it calls `done` once, at once or later
  // (on the main thread), with whether the data is kept; the acknowledgement says so.
  using AfterDurable = std::function<void(Acknowledge done)>;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr bool kThreads = false;
#else
  static constexpr bool kThreads = true;
#endif

  explicit Committer(bool threaded = kThreads) : threaded_(threaded && kThreads) {}
  // Finishes every commit submitted (their acknowledgements are dropped if they have not landed).
  ~Committer();
  Committer(const Committer&) = delete;
  Committer& operator=(const Committer&) = delete;

  // Main thread.
  void submit(Commit commit, Acknowledge acknowledge);
  // Main thread: called after each durable commit, before its acknowledgement.
  void afterDurable(AfterDurable hook) { afterDurable_ = std::move(hook); }
  void afterDurable(std::function<void()> hook);
  // Waits until every commit submitted so far has run.
  void drain();
  bool threaded() const { return threaded_; }

 private:
  void run();
  struct Job {
    Commit commit;
    std::function<void(bool, std::string)> finish;
  };
  bool threaded_;
  AfterDurable afterDurable_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace kestrane
