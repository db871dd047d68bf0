/*
 * Hashes an object's placement into one key, walking from the object up to its root.
 */
#include "platform/engine/transform_key.h"

namespace kestrane {

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

}  // namespace

uint64_t nestedTransformChainKey(const GameObject& o) {
  uint64_t h = 0;
  for (const GameObject* g = &o; g; g = g->parent()) {
    // The id goes in beside the version, so a new parent that happens to have the old one's
    // version still counts.
    h = mix(h, (uint64_t{g->id().index} << 32) | g->id().generation);
    h = mix(h, g->transform().version());
  }
  return h & ~uint64_t{1};
}

}  // namespace kestrane
