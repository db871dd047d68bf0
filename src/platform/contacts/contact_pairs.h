#pragma once
// The pairs of colliders a physics layer follows across steps: the game hears of one contact per
// pair of colliders, however many pieces of their shapes touch. A pair is found by its two ids in
// either order, and keeps them in the order the two colliders were made.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/contact_family.h"
#include "platform/engine/handle.h"

namespace kestrane {

inline bool idLess(Id x, Id y) { return x.index != y.index ? x.index < y.index : x.generation < y.generation; }

// What every family keeps of a pair; a family's pair adds what its library tells it.
struct ContactPairState {
  Id a, b;                        // collider ids, a made before b
  uint64_t madeA = 0, madeB = 0;  // their made order (made_order.h)
  bool reported = false;          // the game was told they touch and not yet that they part
  bool reportedTrigger = false;   // the kind the game was told
  bool trigger = false;           // the kind they touch as now
  // Began to touch since the last reports: set by a family whose library tells it of beginnings,
  // so that a pair that touched and parted within one step is still reported.
  bool began = false;
  // The kinds that a listener of either side acts on, as of the scene's structure at heardAt.
  ContactKinds heard;
  uint64_t heardAt = ~uint64_t{0};
};

// The manifold and velocities of a pair at a moment the family keeps, normal pointing from a to b.
template <class Vector, size_t N>
struct ContactCaptureOf {
  int count = 0;
  Vector normal;
  Vector points[N];
  float separations[N] = {};
  Vector velocityA, velocityB;
};

namespace contact_detail {
// The same for (a, b) and (b, a).
inline uint64_t hashPair(Id a, Id b) {
  if (idLess(b, a)) std::swap(a, b);
  uint64_t h = (uint64_t{a.index} << 32 | a.generation) * 0x9E3779B97F4A7C15ull;
  h ^= (uint64_t{b.index} << 32 | b.generation) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}
}  // namespace contact_detail

template <class Pair>
class ContactPairTable {
 public:
  // Index of the pair of a and b (in either order), or -1.
  int find(Id a, Id b) const {
    if (slots_.empty()) return -1;
    return slots_[slotFor(a, b)];
  }
  // The pair of a and b, made with a and b in this order when there is none.
  int insert(Id a, Id b) {
    // Room grows by doubling, so that a pile that keeps its contacts stops asking for memory.
    if (pairs_.size() == pairs_.capacity()) pairs_.reserve(std::max<size_t>(256, pairs_.capacity() * 2));
    if ((pairs_.size() + 1) * 2 > slots_.size()) reindex(std::max<size_t>(512, slots_.size() * 2));
    const size_t s = slotFor(a, b);
    if (slots_[s] >= 0) return slots_[s];
    Pair p;
    p.a = a;
    p.b = b;
    pairs_.push_back(p);
    slots_[s] = static_cast<int32_t>(pairs_.size() - 1);
    return slots_[s];
  }
  Pair& operator[](size_t i) { return pairs_[i]; }
  const Pair& operator[](size_t i) const { return pairs_[i]; }
  size_t size() const { return pairs_.size(); }
  size_t capacity() const { return pairs_.capacity(); }
  // Forgets the pairs for which parted(pair) holds; the others keep their order.
  template <class Parted>
  void removeParted(Parted parted) {
    auto end = std::remove_if(pairs_.begin(), pairs_.end(), parted);
    if (end == pairs_.end()) return;
    pairs_.erase(end, pairs_.end());
    reindex(slots_.size());
  }
  void clear() {
    pairs_.clear();
    slots_.clear();
  }

 private:
  // The slot that holds the pair of a and b, or the free slot where it would go.
  size_t slotFor(Id a, Id b) const {
    const size_t mask = slots_.size() - 1;
    size_t s = contact_detail::hashPair(a, b) & mask;
    while (slots_[s] >= 0) {
      const Pair& p = pairs_[static_cast<size_t>(slots_[s])];
      if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) break;
      s = (s + 1) & mask;
    }
    return s;
  }
  void reindex(size_t slotCount) {
    slots_.assign(slotCount, -1);
    const size_t mask = slotCount - 1;
    for (size_t i = 0; i < pairs_.size(); ++i) {
      size_t s = contact_detail::hashPair(pairs_[i].a, pairs_[i].b) & mask;
      while (slots_[s] >= 0) s = (s + 1) & mask;
      slots_[s] = static_cast<int32_t>(i);
    }
  }

  std::vector<Pair> pairs_;
  std::vector<int32_t> slots_;  // open addressing into pairs_, -1 free; a power of two long
};

}  // namespace kestrane
