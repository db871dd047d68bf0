/*
 * Keeps the pairs packed in a vector and finds them through a hash table of indices into it. An
 * index survives later inserts, but removeParted and clear can invalidate it, and an insert may
 * move the pairs themselves.
 */
#include "platform/physics2d/contact_pairs.h"

#include <algorithm>

namespace kestrane {

namespace {

uint64_t hashPair(Id a, Id b) {
  uint64_t h = (uint64_t{a.index} << 32 | a.generation) * 0x9E3779B97F4A7C15ull;
  h ^= (uint64_t{b.index} << 32 | b.generation) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

}  // namespace

// Needs a non-empty table with a free slot, since the probe stops only at the pair or at a -1. The
// order of a and b matters: (b, a) is a different key.
size_t ContactPairs::slotFor(Id a, Id b) const {
  size_t mask = slots_.size() - 1;
  size_t s = hashPair(a, b) & mask;
  while (slots_[s] >= 0) {
    const ContactPair& p = pairs_[static_cast<size_t>(slots_[s])];
    if (p.a == a && p.b == b) break;
    s = (s + 1) & mask;
  }
  return s;
}

int ContactPairs::find(Id a, Id b) const {
  if (slots_.empty()) return -1;
  return slots_[slotFor(a, b)];
}

int ContactPairs::insert(Id a, Id b) {
  // Keeps the table at most half full: the first insert makes 64 slots, the 33rd pair 128.
  if ((pairs_.size() + 1) * 2 > slots_.size()) reindex(std::max<size_t>(64, slots_.size() * 2));
  size_t s = slotFor(a, b);
  if (slots_[s] >= 0) return slots_[s];
  ContactPair p;
  p.a = a;
  p.b = b;
  pairs_.push_back(p);
  slots_[s] = static_cast<int32_t>(pairs_.size() - 1);
  return slots_[s];
}

void ContactPairs::reindex(size_t slotCount) {
  slots_.assign(slotCount, -1);
  for (size_t i = 0; i < pairs_.size(); ++i) slots_[slotFor(pairs_[i].a, pairs_[i].b)] = static_cast<int32_t>(i);
}

void ContactPairs::removeParted() {
  auto parted = [](const ContactPair& p) { return p.touching == 0 && !p.reported; };
  auto end = std::remove_if(pairs_.begin(), pairs_.end(), parted);
  if (end == pairs_.end()) return;
  pairs_.erase(end, pairs_.end());
  // Erasing shifts later pairs down, so every slot is worked out again.
  reindex(slots_.size());
}

void ContactPairs::clear() {
  pairs_.clear();
  slots_.clear();
}

}  // namespace kestrane
