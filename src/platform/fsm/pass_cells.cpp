/*
 * Works out at run time where the pieces of a type's records lie, and checks the result against
 * the layout compiled into the steps. addLayout collects one function per type, and layOutAll
 * calls them. Each such function can reach layOut and then checkPlan through recordLayout, so a
 * mismatch throws during that call.
 */
#include "platform/fsm/pass_cells.h"

#include <algorithm>
#include <stdexcept>

namespace kestrane {

const FsmRecordLayout::Cell* FsmRecordLayout::find(ptrdiff_t member) const {
  for (const Cell& c : cells)
    if (c.member == member) return &c;
  return nullptr;
}

namespace pass_records {

namespace {
// Built on first call, so a layout can be added even while other globals are still being
// initialised.
std::vector<LayoutFn>& layouts() {
  static std::vector<LayoutFn> l;
  return l;
}
}  // namespace

int addLayout(LayoutFn f) {
  layouts().push_back(f);
  return 0;
}

void layOutAll() {
  for (LayoutFn f : layouts()) f();
}

FsmRecordLayout layOut(const TypeInfo& t, size_t extrasBytes, size_t extrasAlign, size_t extrasHotBytes,
                       size_t recordAlign) {
  FsmRecordLayout l;
  size_t end = sizeof(FsmPassCells);
  size_t align = std::max(alignof(FsmPassCells), recordAlign);
  // Rounds the end up to the alignment, then reserves the bytes: with end 12, a piece of 8 bytes
  // aligned to 8 lies at 16 and end becomes 24. RecordPlan::place must keep the same arithmetic.
  auto place = [&](size_t bytes, size_t a) {
    const size_t at = (end + a - 1) / a * a;
    end = at + bytes;
    align = std::max(align, a);
    return at;
  };
  for (const FieldInfo* f : t.allFields())
    if (f->hot) {
      // Offset 0 is refused because a parameter reads a fromAction_ of 0 as having no record.
      if (f->offset <= 0 || f->offset > UINT16_MAX)
        throw std::logic_error(t.name + "." + f->name + " lies too far into its action for a record to keep");
      l.cells.push_back({f->offset, static_cast<uint16_t>(place(f->hot->bytes, f->hot->align)), f->hot});
    }
  const size_t extras = place(extrasBytes, extrasAlign);
  // Taken before the action pointer is placed, so the hot bytes stop short of it.
  const size_t hot = extrasBytes ? extras + extrasHotBytes : end;
  const size_t action = place(sizeof(FsmStateAction*), alignof(FsmStateAction*));
  const size_t size = (end + align - 1) / align * align;
  if (size > UINT16_MAX) throw std::logic_error("the records of " + t.name + " are too large");
  l.extrasAt = static_cast<uint16_t>(extras);
  l.hotBytes = static_cast<uint16_t>(hot);
  l.actionAt = static_cast<uint16_t>(action);
  l.size = static_cast<uint16_t>(size);
  l.align = static_cast<uint16_t>(align);
  return l;
}

void checkPlan(const FsmRecordLayout& l, const size_t* cells, size_t cellCount, size_t extrasAt, size_t actionAt,
               size_t size, const std::string& type) {
  bool same = l.cells.size() == cellCount && l.extrasAt == extrasAt && l.actionAt == actionAt && l.size == size;
  // Differing counts have already made same false, so the loop cannot index past l.cells.
  for (size_t i = 0; same && i < cellCount; ++i) same = l.cells[i].at == cells[i];
  if (!same) throw std::logic_error("the records of " + type + " are not laid out as its steps were compiled to read them");
}

}  // namespace pass_records

}  // namespace kestrane
