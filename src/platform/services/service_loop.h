#pragma once
// The one road by which services answer the game: every answer is a closure run on the main
// thread, in the frame loop, before the behaviours' per-frame hooks. The local stand-ins answer
// on game time (a given second of the run), so a headless run stays repeatable; only work done
// by other threads (web requests) is posted for "as soon as possible".
#include <functional>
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
  std::vector<Timed> timed_;
  uint64_t order_ = 0;
  std::mutex mutex_;
  std::vector<Task> posted_;
  std::vector<std::function<void()>> resets_;
};

// The loop, added to the engine's systems on first use.
ServiceLoop& serviceLoop();

}  // namespace kestrane
