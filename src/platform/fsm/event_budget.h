#pragma once
// How much machine work one frame may hold across every machine: state changes, changes inside
// changes (each one an entry that sends the next event), and event deliveries (a broadcast costs
// one per object it looks at). Each machine has its own limit of state changes; this budget
// stops the loops that run through many machines, each of them under its own limit. Once it is
// spent, or one machine passes its own limit, no machine changes state or hears an event until
// the next frame, and one error names the machines that changed state in that frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrane {

class Fsm;

class EventBudget {
 public:
  static constexpr int kStateChanges = 10000;
  static constexpr int kNestedStateChanges = 1024;
  static constexpr int64_t kDeliveries = 1000000;

  static EventBudget& instance();

  // False once the frame's budget is spent.
  bool open();
  // Before a state change of `m` (`first`: its first in this frame); false when it may not
  // happen, the budget being spent.
  bool beginChange(Fsm& m, bool first);
  void endChange() { --depth_; }
  // Before `count` deliveries; false when they may not happen.
  bool deliver(int64_t count);
  // Ends the frame's machine work: logs `why` and the machines that changed state.
  void stop(const std::string& why);

 private:
  void startFrame();

  int64_t frame_ = -1;
  bool spent_ = false;
  int changes_ = 0;
  int depth_ = 0;
  int64_t deliveries_ = 0;
  // The first machines that changed state this frame, and how many did, for the error.
  std::array<Fsm*, 12> changed_{};
  size_t changedCount_ = 0;
};

// Holds one state change's place in the nesting.
class ChangeScope {
 public:
  ChangeScope(Fsm& m, bool first) : ok_(EventBudget::instance().beginChange(m, first)) {}
  ~ChangeScope() {
    if (ok_) EventBudget::instance().endChange();
  }
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;
  explicit operator bool() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace kestrane
