#include "platform/services/service_loop.h"

#include <algorithm>
#include <chrono>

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

std::shared_ptr<ServiceLoop::Answer> ServiceLoop::expect(double seconds, double waitSeconds) {
  auto answer = std::make_shared<Answer>();
  expected_.push_back({answer, engine().time.time + seconds, waitSeconds});
  return answer;
}

void ServiceLoop::give(const std::shared_ptr<Answer>& answer, Task task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    answer->task = std::move(task);
    answer->given = true;
  }
  given_.notify_all();
}

// In the order they were expected. Paced, an answer whose frame has come is waited for (a
// headless frame takes no wall time of its own, so the wait is the answer's own latency);
// unpaced, whatever has been given lands.
void ServiceLoop::landAnswers() {
  if (expected_.empty()) return;
  const double now = engine().time.time + 1e-9;
  std::vector<Task> landing;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto it = expected_.begin(); it != expected_.end();) {
      Answer& a = *it->answer;
      if (paced_ && it->time <= now && !a.given && it->waitSeconds > 0) {
        given_.wait_for(lock, std::chrono::duration<double>(it->waitSeconds), [&a] { return a.given; });
        it->waitSeconds = 0;  // waited for in vain: from now on it lands whenever it comes
      }
      if (!a.given || (paced_ && it->time > now)) {
        ++it;
        continue;
      }
      landing.push_back(std::move(a.task));
      it = expected_.erase(it);
    }
  }
  for (Task& t : landing) t();
}

void ServiceLoop::update() {
  std::vector<Task> posted;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted.swap(posted_);
  }
  for (Task& t : posted) t();
  landAnswers();
  if (timed_.empty()) return;
  // Tasks that a task asks for run no earlier than the next frame.
  const double now = engine().time.time + 1e-9;
  bool any = false;
  for (const Timed& t : timed_) any = any || t.time <= now;
  if (!any) return;
  std::vector<Timed> due;
  auto split = std::stable_partition(timed_.begin(), timed_.end(), [now](const Timed& t) { return t.time > now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(timed_.end()));
  timed_.erase(split, timed_.end());
  std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
    return a.time != b.time ? a.time < b.time : a.order < b.order;
  });
  for (Timed& t : due) t.task();
}

void ServiceLoop::clear() {
  timed_.clear();
  expected_.clear();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.clear();
  }
  for (auto& r : resets_) r();
}

}  // namespace kestrane
