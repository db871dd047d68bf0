/*
 * Keeps, for one pass, a flat array of entries (a target and the function that runs it), grouped
 * into one contiguous slot per machine and sorted by pass order. A walk calls the row function at
 * its position and continues at the index it returns. Rows may change the list while it is being
 * walked: such changes raise attention_, and settle then works out where to go on. A machine has
 * to join before its entries are set, removed or cleared.
 */
#include "platform/fsm/pass_list.h"

#include <algorithm>

#include "platform/fsm/fsm.h"

namespace kestrane {

// Never freed: machines that live until the program ends (the engine's own) leave them then.
FsmPassList& FsmPassList::of(FsmPass p) {
  static FsmPassList* const lists[kFsmPasses] = {new FsmPassList(FsmPass::Update),
                                                 new FsmPassList(FsmPass::FixedUpdate),
                                                 new FsmPassList(FsmPass::LateUpdate)};
  return *lists[static_cast<size_t>(p)];
}

// The slot index is stored in the machine itself, one per pass, so has and slot need no search;
// whatever moves a slot must write it back.
uint32_t& FsmPassList::slotOf(const Fsm& m) const {
  return const_cast<Fsm&>(m).passSlot_[static_cast<size_t>(pass_)];
}

bool FsmPassList::has(const Fsm& m) const { return slotOf(m) != kNoSlot; }

size_t FsmPassList::firstEntryFrom(uint64_t order) const {
  auto it = std::lower_bound(slots_.begin(), slots_.end(), order,
                             [](const Slot& s, uint64_t o) { return s.order < o; });
  return it == slots_.end() ? entries_.size() : it->begin;
}

// Inserts empty entries at `at` and shifts the slots from fromSlot on. The slot being opened or
// grown must lie before fromSlot, so that its own begin stays put. During a walk pos_ moves along
// with the entry it refers to.
void FsmPassList::openAt(size_t at, uint32_t count, size_t fromSlot) {
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), count, Entry{nullptr, &emptyRow});
  for (size_t k = fromSlot; k < slots_.size(); ++k) {
    slots_[k].begin += count;
    if (slots_[k].machine) slotOf(*slots_[k].machine) = static_cast<uint32_t>(k);
  }
  if (walking_) {
    if (pos_ >= at) pos_ += count;
    attention_ = true;  // the entries may have moved in memory too
  }
}

void FsmPassList::join(Fsm& m, uint32_t capacity) {
  capacity = std::max<uint32_t>(capacity, 1);
  if (has(m)) {
    reserve(m, capacity);
    return;
  }
  const uint64_t order = m.passOrder();
  // upper_bound puts a machine after those of equal order that joined earlier.
  auto it = std::upper_bound(slots_.begin(), slots_.end(), order,
                             [](uint64_t o, const Slot& s) { return o < s.order; });
  const size_t k = static_cast<size_t>(it - slots_.begin());
  const size_t at = k < slots_.size() ? slots_[k].begin : entries_.size();
  slots_.insert(it, Slot{order, &m, static_cast<uint32_t>(at), 0});
  slotOf(m) = static_cast<uint32_t>(k);
  openAt(at, capacity, k + 1);
  slots_[k].capacity = capacity;
}

void FsmPassList::reserve(Fsm& m, uint32_t capacity) {
  const uint32_t k = slotOf(m);
  const Slot s = slots_[k];
  if (capacity <= s.capacity) return;
  // For a slot at 10 growing from 3 to 5 places, oldLast is 12, two entries open at 13, and a
  // finished check moves from 12 to 14.
  const size_t oldLast = s.begin + s.capacity - 1;
  openAt(oldLast + 1, capacity - s.capacity, k + 1);
  slots_[k].capacity = capacity;
  // The finished check keeps the slot's last place.
  if (entries_[oldLast].row == &finishedCheckRow) {
    put(s.begin + capacity - 1, entries_[oldLast]);
    put(oldLast, {nullptr, &emptyRow});
  }
}

void FsmPassList::leave(Fsm& m) {
  if (!has(m)) return;
  // The emptied slot stays in the array with its order, so no index shifts under a running walk
  // and the binary searches still work. compact reclaims it later.
  clear(m);
  Slot& s = slot(m);
  deadEntries_ += s.capacity;
  s.machine = nullptr;
  slotOf(m) = kNoSlot;
  // Without this, the end of the walk would call clear on a machine that no longer has a slot.
  keep(m);
  if (current_ == &m) current_ = nullptr;
}

void FsmPassList::clear(Fsm& m) {
  const Slot& s = slot(m);
  for (size_t i = s.begin; i < s.begin + s.capacity; ++i) put(i, Entry{nullptr, &emptyRow});
}

// index must be below the slot's capacity, or the entry lands in another machine's slot. The last
// place is shared with the finished check, which overwrites what is there.
void FsmPassList::set(Fsm& m, uint32_t index, FsmStateAction& a) {
  const Slot& s = slot(m);
  put(s.begin + index, {a.passTarget(), a.rowFor(pass_)});
}

void FsmPassList::remove(Fsm& m, FsmStateAction& a) {
  const Slot& s = slot(m);
  const void* target = a.passTarget();
  for (size_t i = s.begin; i < s.begin + s.capacity; ++i)
    if (entries_[i].target == target) put(i, {nullptr, &emptyRow});
}

void FsmPassList::setFinishedCheck(Fsm& m) {
  const Slot& s = slot(m);
  const size_t last = s.begin + s.capacity - 1;
  // Otherwise settle would go on at pos_ + 1, past the check just placed.
  put(last, {&m, &finishedCheckRow});
  // The walk has just run the entry that held that place: it goes back for the check.
  if (walking_ && current_ == &m && pos_ == last) rewind_ = attention_ = true;
}

void FsmPassList::removeFinishedCheck(Fsm& m) {
  const Slot& s = slot(m);
  const size_t last = s.begin + s.capacity - 1;
  if (entries_[last].row == &finishedCheckRow) put(last, {nullptr, &emptyRow});
}

void FsmPassList::clearAfterWalk(Fsm& m) {
  if (std::find(deferred_.begin(), deferred_.end(), &m) == deferred_.end()) deferred_.push_back(&m);
}

void FsmPassList::keep(Fsm& m) {
  deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), &m), deferred_.end());
}

// Slots of machines that are gone are dropped in place, between walks.
void FsmPassList::compact() {
  // w never passes s.begin, so copying forwards is correct even where the ranges overlap. With a
  // dead slot of 4 places followed by a live one of 3, the live one moves from 4 to 0.
  size_t w = 0, kept = 0;
  for (size_t k = 0; k < slots_.size(); ++k) {
    Slot s = slots_[k];
    if (!s.machine) continue;
    if (w != s.begin)
      std::copy(entries_.begin() + s.begin, entries_.begin() + s.begin + s.capacity, entries_.begin() + w);
    s.begin = static_cast<uint32_t>(w);
    slots_[kept] = s;
    slotOf(*s.machine) = static_cast<uint32_t>(kept);
    ++kept;
    w += s.capacity;
  }
  slots_.resize(kept);
  entries_.resize(w);
  deadEntries_ = 0;
  filled_ = static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), isFilled));
}

void FsmPassList::walk(uint64_t first, uint64_t last) {
  if (walking_) return;  // a pass never runs inside a pass
  Fsm::resumeHalted();
  // Compacting moves entries, so it happens before any index is taken, and only when over 64
  // entries and over a quarter of the array are dead: 70 of 279 qualifies, 70 of 280 does not.
  if (deadEntries_ > 64 && deadEntries_ * 4 > entries_.size()) compact();
  // Machines that have nothing to do in this pass are not even stepped over.
  if (filled_ == 0) return;
  size_t i = firstEntryFrom(first);
  last_ = last;
  end_ = firstEntryFrom(last + 1);
  if (i >= end_) return;
  walking_ = true;
  while (i < end_) {
    i = entries_[i].row(*this, i);
    if (attention_) i = settle();
  }
  walking_ = false;
  current_ = nullptr;
  // walking_ is already false here, so the emptied entries can no longer affect a position.
  for (Fsm* m : deferred_) clear(*m);
  deferred_.clear();
}

// After a row stopped for attention: where the walk goes on.
size_t FsmPassList::settle() {
  attention_ = false;
  // Entries may have been inserted since the last step, so the old end may be out of date.
  end_ = firstEntryFrom(last_ + 1);
  size_t next = rewind_ ? pos_ : pos_ + 1;
  rewind_ = false;
  if (turnOver_) {
    turnOver_ = false;
    // Skips the rest of the current machine's slot: with a slot at 20 of 4 places and pos_ 21,
    // next goes from 22 to 24. If the machine has left, its entries are already empty and need no
    // skip.
    if (current_ && has(*current_)) {
      const Slot& s = slot(*current_);
      next = std::max(next, static_cast<size_t>(s.begin) + s.capacity);
    }
  }
  return next;
}

// Passes a whole run of empty entries in one call, stopping at end_ so that it does not step into
// machines outside the walk's range.
size_t FsmPassList::emptyRow(FsmPassList& list, size_t at) {
  const Entry* e = list.entries_.data();
  const size_t end = list.end_;
  size_t i = at + 1;
  while (i < end && e[i].row == &emptyRow) ++i;
  return i;
}

size_t FsmPassList::finishedCheckRow(FsmPassList& list, size_t at) {
  Fsm* m = static_cast<Fsm*>(list.entries_[at].target);
  list.runs(m, at);
  m->finishedCheck();
  // This index counts only if the check left attention_ unset; otherwise settle replaces it.
  return at + 1;
}

}  // namespace kestrane
