#pragma once
// Where objects and components live. A scene makes its objects and their components one after
// the other, and the passes that run every step (the machines, the physics sync and write-back)
// reach a few bytes of each in that same order; taken from the general heap, those pieces lie
// among everything else the scene allocated, a page or more apart. Cut one after the other from
// large chunks (2 MB, one large page each where the system has them), they lie side by side in
// the order they were made, and a step over thousands of objects misses far less often in the
// caches and in the address translation cache.
//
// It is the one arena (arena.h) with the release policy Reuse: pieces are whole cache lines, a
// released piece is kept for the next piece of its size, and the chunks are kept for the life
// of the program (a scene that is left makes room for the next).
#include <cstddef>
#include <new>

#include "platform/engine/arena.h"

namespace kestrane {

class ObjectArena {
 public:
  static void* allocate(size_t size, size_t align = alignof(std::max_align_t));
  // With the size and alignment it was allocated with.
  static void release(void* piece, size_t size, size_t align = alignof(std::max_align_t)) noexcept;
  // Chunks held now: for tests.
  static size_t chunkCount();
};

// A class whose instances (and its subclasses') live in the arena.
struct InObjectArena {
  static void* operator new(size_t size) { return ObjectArena::allocate(size); }
  static void* operator new(size_t size, std::align_val_t a) { return ObjectArena::allocate(size, static_cast<size_t>(a)); }
  static void operator delete(void* p, size_t size) noexcept { ObjectArena::release(p, size); }
  static void operator delete(void* p, size_t size, std::align_val_t a) noexcept {
    ObjectArena::release(p, size, static_cast<size_t>(a));
  }
};

}  // namespace kestrane
