#pragma once
// The one road by which services answer the game: every answer is a closure run on the main
// thread, in the frame loop, before the behaviours' per-frame hooks. The local stand-ins answer
// on game time (a given second of the run), so a headless run stays repeatable. Work done by
// other threads (web requests, store commits) answers through an expected answer: paced by game
// time (a headless run), it lands in the frame its game time names, that frame waiting for it
// when it has not come yet; unpaced (the play window), it lands in the first frame after it came.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/engine.h"

namespace kestrane {

class ServiceLoop : public EngineSystem {
 public:
  using Task = std::function<void()>;

  // Runs `task` in the first frame whose game time has reached `time` (main thread only).
  void at(double time, Task task);
  // Runs `task` in the frame `seconds` of game time from now (main thread only).
  void after(double seconds, Task task);
  // From any thread: runs `task` in the next frame.
  void post(Task task);

  // An answer that another thread will give. `seconds` of game time from now is the frame it
  // lands in when paced; `waitSeconds` of wall time is the longest that frame waits for it (an
  // answer later than that lands when it comes).
  struct Answer;
  std::shared_ptr<Answer> expect(double seconds, double waitSeconds);
  // From any thread, once: the answer's task, run on the main thread when the answer lands.
  void give(const std::shared_ptr<Answer>& answer, Task task);
  // Paced by game time (the default: headless runs repeat) or as answers come (`play`).
  void setPacedByGameTime(bool paced) { paced_ = paced; }
  bool pacedByGameTime() const { return paced_; }
  // Answers expected and not landed yet.
  size_t expected() const { return expected_.size(); }

  void update() override;
  // A new run: answers meant for the last one are dropped, and every stand-in starts afresh.
  void clear() override;
  // Called by clear(), for stand-ins that keep state between calls.
  void onClear(std::function<void()> reset) { resets_.push_back(std::move(reset)); }

  size_t pending() const { return timed_.size(); }

 private:
  struct Timed {
    double time;
    uint64_t order;  // ties run in the order they were asked for
    Task task;
  };
  void landAnswers();
  struct Expected {
    std::shared_ptr<Answer> answer;
    double time;
    double waitSeconds;
  };
  std::vector<Expected> expected_;
  bool paced_ = true;
  std::condition_variable given_;
  std::vector<Timed> timed_;
  uint64_t order_ = 0;
  std::mutex mutex_;
  std::vector<Task> posted_;
  std::vector<std::function<void()>> resets_;
};

struct ServiceLoop::Answer {
  bool given = false;  // guarded by the loop's mutex
  Task task;
};

// The loop, added to the engine's systems on first use.
ServiceLoop& serviceLoop();

}  // namespace kestrane
