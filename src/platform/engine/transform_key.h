#pragma once
// Keys of an object's world placement, for the worlds that keep a copy of it (2D and 3D bodies
// and colliders): a key changes whenever the object's transform or any ancestor's is written,
// or the chain of ancestors changes; equal keys mean the world placement is unchanged.
#include <cstdint>

#include "platform/engine/game_object.h"

namespace kestrane {

// The key of an object with a parent: its chain of ancestors and their transforms.
uint64_t nestedTransformChainKey(const GameObject& o);

// A root object's placement is its own transform's alone: odd keys for those, even ones for
// chains.
inline uint64_t rootTransformKey(const Transform& t) { return t.version() << 1 | 1; }
inline uint64_t transformChainKey(const GameObject& o) {
  return o.parent() ? nestedTransformChainKey(o) : rootTransformKey(o.transform());
}

}  // namespace kestrane
