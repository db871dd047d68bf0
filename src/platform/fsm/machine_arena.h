#pragma once
// Where machines keep what their passes read: actions and the values of variables come from one
// shared arena, in the order they are made. A scene's machines are made one after the other, so
// a pass that walks them in order reads memory in order, instead of hopping between allocations
// scattered among everything else the scene made.
//
// The arena hands out pieces of large chunks and never moves them. A chunk is given back when
// every piece in it has been released; a piece released alone stays unused until then. Checked
// builds (AddressSanitizer) allocate every piece on its own, so that a use after release is
// caught.
#include <cstddef>

namespace kestrane {

class MachineArena {
 public:
  // Pieces are aligned as asked (a power of two, at most 64): small values sit side by side.
  static void* allocate(size_t size, size_t align);
  static void release(void* piece) noexcept;
  // Chunks held now: for tests.
  static size_t chunkCount();
};

}  // namespace kestrane
