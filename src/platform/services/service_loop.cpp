/*
 * Queues closures and runs them from update() on the main thread. Posted tasks run first, then
 * timed tasks that are due, by time and then by order of request. Only the posted queue is guarded
 * by the mutex, so at() and after() belong to the main thread.
 */
#include "platform/services/service_loop.h"

#include <algorithm>

namespace kestrane {

ServiceLoop& serviceLoop() {
  static ServiceLoop loop;
  engine().addSystem(&loop);
  return loop;
}

void ServiceLoop::at(double time, Task task) { timed_.push_back({time, order_++, std::move(task)}); }

void ServiceLoop::after(double seconds, Task task) { at(engine().time.time + seconds, std::move(task)); }

void ServiceLoop::post(Task task) {
  std::lock_guard<std::mutex> lock(mutex_);
  posted_.push_back(std::move(task));
}

void ServiceLoop::update() {
  std::vector<Task> posted;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping under the lock lets the tasks run without it; a task that calls post() would
    // otherwise deadlock, and its new task waits for the next update.
    posted.swap(posted_);
  }
  for (Task& t : posted) t();
  if (timed_.empty()) return;
  // Tasks that a task asks for run no earlier than the next frame.
  const double now = engine().time.time + 1e-9;
  // `now` has a little slack for rounding: a deadline of 0.1 + 0.2, stored just above 0.3, is
  // still due at 0.3.
  bool any = false;
  for (const Timed& t : timed_) any = any || t.time <= now;
  if (!any) return;
  std::vector<Timed> due;
  // Due tasks leave timed_ before any of them runs, because a task may call at() and reallocate
  // that vector.
  auto split = std::stable_partition(timed_.begin(), timed_.end(), [now](const Timed& t) { return t.time > now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(timed_.end()));
  timed_.erase(split, timed_.end());
  std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
    return a.time != b.time ? a.time < b.time : a.order < b.order;
  });
  for (Timed& t : due) t.task();
}

void ServiceLoop::clear() {
  // Both queues are emptied before the reset hooks run, so a task queued by a hook survives.
  timed_.clear();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.clear();
  }
  for (auto& r : resets_) r();
}

}  // namespace kestrane
