#pragma once
// The pairs of colliders whose fixtures touch, kept across steps. Box2D reports only the begin
// and end of each fixture contact; the game hears of one contact per pair of colliders, however
// many fixtures (polygon pieces, edge segments) take part.
#include <cstdint>
#include <vector>

#include "platform/engine/contact_family.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace kestrane {

inline bool idLess(Id x, Id y) { return x.index != y.index ? x.index < y.index : x.generation < y.generation; }

// The manifold and velocities at the moment a pair began to touch, normal pointing from a to b.
struct ContactCapture {
  int count = 0;
  Vector2 normal;
  Vector2 points[2];
  float separations[2] = {0, 0};
  Vector2 velocityA, velocityB;
};

struct ContactPair {
  Id a, b;                       // collider ids, a made before b
  uint64_t madeA = 0, madeB = 0;  // their order of making (Collider2D::madeOrder)
  int touching = 0;              // fixture contacts of the two that touch now
  bool reported = false;         // the game was told they touch and not yet that they part
  bool reportedTrigger = false;  // the kind the game was told
  bool began = false;            // began to touch since the last dispatch
  bool trigger = false;          // kind at the latest begin
  ContactCapture capture;
  // The kinds that a listener of either side acts on, as of the scene's structure at heardAt.
  ContactKinds heard;
  uint64_t heardAt = ~uint64_t{0};
};

class ContactPairs {
 public:
  // Index of the pair, or -1.
  int find(Id a, Id b) const;
  int insert(Id a, Id b);
  ContactPair& operator[](size_t i) { return pairs_[i]; }
  size_t size() const { return pairs_.size(); }
  // Forgets the pairs that no longer touch and that the game no longer thinks touch.
  void removeParted();
  void clear();

 private:
  size_t slotFor(Id a, Id b) const;
  void reindex(size_t slotCount);
  std::vector<ContactPair> pairs_;
  std::vector<int32_t> slots_;  // open addressing into pairs_, -1 free; a power of two long
};

}  // namespace kestrane
