#pragma once
// The machines' per-step passes (frame, physics step, after the frame), each one flat list of
// what it runs, in the passes' order: machine after machine, and in a machine its active state's
// actions in list order. Each machine owns a slot of the list for as long as it lives, with room
// for the largest number of actions any of its states has in the pass; the slot holds the
// actions that are entered and unfinished now (a finished one leaves an empty place, so that the
// others keep theirs), and its last place holds the machine's finished check once every action
// of the state has finished, until the check has sent FINISHED (once per finish: a state that
// stays, having no transition for it, leaves the pass). The machines keep their slots up to
// date when a state is entered, an action finishes, the state is left, or the machine stops or
// starts running; a pass walks the list and reads nothing else to know what to run. A machine with nothing to do in a pass
// holds only empty places there, which the walk steps over without looking at the machine; a
// pass in which no machine has anything to do is not walked at all.
//
// Neighbouring entries of one action type form a row, which one call runs: types whose hooks are
// hot have rows that call them directly (see pass_rows.h), the others call them through the
// virtual table; types whose hooks read few of their fields run from cells kept next to the rows
// (pass_cells.h).
//
// What may happen while a pass walks its list, and how it stays exact:
// - a machine changes state: its slot is rewritten at once. The walk reaches the new entries of a
//   machine that comes later; the machine being run ends its turn there, and one whose turn came
//   earlier runs its new state in the next pass, as both always have.
// - an action finishes: its entry is emptied at once, so it is not run again; when it was the
//   state's last, the finished check takes the slot's last place, where the walk reaches it at the
//   end of the machine's turn (the walk goes back for it when the finisher held that place).
// - a machine stops running (switched off, its object deactivated or destroyed, stopped by the
//   loop guard): its slot is emptied at once, unless it is the machine being run, which finishes
//   its turn as it always has; its slot is emptied when the walk is done.
// - a slot is made or grows: later entries move, and the walk's place moves with them.
// Nothing a pass walks is freed during it: machines and actions are freed at the end of the frame,
// after they have left their lists.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrane {

class Fsm;
class FsmStateAction;

enum class FsmPass : uint8_t { Update, FixedUpdate, LateUpdate };
constexpr size_t kFsmPasses = 3;

class FsmPassList {
 public:
  // Runs entries of one kind from `at` on, as many in a row as there are, and gives the place
  // after the last one it ran. It stops early when the list asks for attention.
  using Row = size_t (*)(FsmPassList& list, size_t at);
  struct Entry {
    void* target;  // an action, the cells it runs from (pass_cells.h), a machine (its finished check), or nothing
    Row row;
  };
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  static FsmPassList& of(FsmPass p);
  FsmPass pass() const { return pass_; }

  // Upkeep, by the machines. `index` is an action's place among its state's actions in the pass.
  bool has(const Fsm& m) const;
  void join(Fsm& m, uint32_t capacity);
  void reserve(Fsm& m, uint32_t capacity);
  void leave(Fsm& m);
  void clear(Fsm& m);
  void set(Fsm& m, uint32_t index, FsmStateAction& a);
  void remove(Fsm& m, FsmStateAction& a);
  void setFinishedCheck(Fsm& m);
  void removeFinishedCheck(Fsm& m);
  // A machine that stops running while the walk runs it: its slot is emptied after the walk.
  void clearAfterWalk(Fsm& m);
  void keep(Fsm& m);  // it runs again before that: keep the slot

  // Runs every entry of the machines whose pass order lies in [first, last].
  void walk(uint64_t first, uint64_t last);
  bool walking() const { return walking_; }
  // The machine whose entry is being run, while walking.
  bool running(const Fsm& m) const { return walking_ && current_ == &m; }
  // The machine being run changed state: the rest of its slot is not run in this pass.
  void endTurn() { turnOver_ = attention_ = true; }

  // What rows read and tell.
  const Entry* entries() const { return entries_.data(); }
  size_t walkEnd() const { return end_; }
  void runs(Fsm* m, size_t at) {
    current_ = m;
    pos_ = at;
  }
  bool attention() const { return attention_; }
  static size_t emptyRow(FsmPassList& list, size_t at);
  static size_t finishedCheckRow(FsmPassList& list, size_t at);

  size_t entryCount() const { return entries_.size(); }

 private:
  explicit FsmPassList(FsmPass p) : pass_(p) { deferred_.reserve(16); }
  struct Slot {
    uint64_t order;
    Fsm* machine;  // none once it has left
    uint32_t begin, capacity;
  };
  uint32_t& slotOf(const Fsm& m) const;
  Slot& slot(const Fsm& m) { return slots_[slotOf(m)]; }
  size_t firstEntryFrom(uint64_t order) const;
  // Puts `count` empty entries at `at`, moving what follows (and the walk's place).
  void openAt(size_t at, uint32_t count, size_t fromSlot);
  void compact();
  size_t settle();
  static bool isFilled(const Entry& e) { return e.row != &emptyRow; }
  // Every write of an entry, but for the moves of whole runs: keeps the count of filled ones.
  void put(size_t i, Entry e) {
    filled_ += static_cast<size_t>(isFilled(e)) - static_cast<size_t>(isFilled(entries_[i]));
    entries_[i] = e;
  }

  FsmPass pass_;
  std::vector<Entry> entries_;
  std::vector<Slot> slots_;
  size_t deadEntries_ = 0;
  size_t filled_ = 0;  // entries that are not empty
  std::vector<Fsm*> deferred_;
  // The walk.
  bool walking_ = false;
  bool attention_ = false;
  bool turnOver_ = false;
  bool rewind_ = false;
  Fsm* current_ = nullptr;
  size_t pos_ = 0;   // the entry being run
  size_t end_ = 0;   // where the walk stops
  uint64_t last_ = 0;
};

}  // namespace kestrane
