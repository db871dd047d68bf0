/*
 * Counts machine work per frame and shuts it off for the rest of the frame once a limit is passed.
 * Counters are reset lazily, by the first call that sees a new frame number, so nothing has to
 * announce the frame.
 */
#include "platform/fsm/event_budget.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

EventBudget& EventBudget::instance() {
  static EventBudget budget;
  return budget;
}

void EventBudget::startFrame() {
  int64_t frame = engine().time.frameCount;
  if (frame == frame_) return;
  frame_ = frame;
  spent_ = false;
  changes_ = 0;
  deliveries_ = 0;
  // depth_ is left alone: it belongs to the ChangeScopes still open, which lower it as they end.
  changedCount_ = 0;
}

bool EventBudget::open() {
  startFrame();
  return !spent_;
}

bool EventBudget::beginChange(Fsm& m, bool first) {
  if (!open()) return false;
  if (first) {
    if (changedCount_ < changed_.size()) changed_[changedCount_] = &m;
    // Counts on past the array's 12 places, so that 15 machines are reported as 12 paths "and 3
    // more".
    ++changedCount_;
  }
  if (++changes_ > kStateChanges) {
    stop("Fsm: more than " + std::to_string(kStateChanges) + " state changes in one frame across the machines");
    return false;
  }
  if (depth_ + 1 > kNestedStateChanges) {
    stop("Fsm: more than " + std::to_string(kNestedStateChanges) + " state changes inside state changes in one frame");
    return false;
  }
  // Raised only on success, matching ChangeScope, which calls endChange only when beginChange
  // returned true.
  ++depth_;
  return true;
}

bool EventBudget::deliver(int64_t count) {
  if (!open()) return false;
  deliveries_ += count;
  if (deliveries_ > kDeliveries) {
    stop("Fsm: more than " + std::to_string(kDeliveries) + " event deliveries in one frame across the machines");
    return false;
  }
  return true;
}

void EventBudget::stop(const std::string& why) {
  startFrame();
  // Later calls in the same frame stay silent, which keeps it to one error.
  if (spent_) return;
  spent_ = true;
  std::string list;
  for (size_t i = 0; i < changedCount_ && i < changed_.size(); ++i)
    list += (i ? ", " : "") + changed_[i]->path();
  if (changedCount_ > changed_.size()) list += " and " + std::to_string(changedCount_ - changed_.size()) + " more";
  engine().log.error(why + "; every machine stopped until the next frame (machines that changed state in it: " +
                     (list.empty() ? "none" : list) + ")");
}

}  // namespace kestrane
