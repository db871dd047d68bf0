#include "platform/engine/handle.h"

namespace kestrane {

// Never destroyed: objects owned by other statics may still leave it at exit.
HandleTable& handles() {
  static HandleTable* table = new HandleTable;
  return *table;
}

Id HandleTable::add(Handled* h) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.ptr = h;
  ++s.generation;
  return {index, s.generation};
}

void HandleTable::remove(Id id) {
  if (resolve(id) == nullptr) return;
  slots_[id.index].ptr = nullptr;
  free_.push_back(id.index);
  ++removals_;
}

}  // namespace kestrane
