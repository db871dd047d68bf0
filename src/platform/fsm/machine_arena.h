#pragma once
// Where machines keep what their passes read. Pieces come from three shared streams, each in the
// order they are made: one for the values of variables and the actions the passes read, one for
// the actions that run from cells, and one for those cells (pass_cells.h). A scene's machines
// are made one after the other, so a pass that walks them in order reads each stream in order,
// instead of hopping between allocations scattered among everything else the scene made; and a
// pass that runs a row from its cells alone streams the records one after the other, and the
// values they point at, not the actions between them.
//
// Each stream is the one arena (engine/arena.h) with the release policy GiveBack: it hands out
// pieces of large chunks (2 MB, one large page each where the system has them) and never moves
// them. A chunk is given back when every piece in it has been released; a piece released alone
// stays unused until then. Checked builds (AddressSanitizer) allocate every piece on its own, so
// that a use after release is caught.
#include <cstddef>

namespace kestrane {

class MachineArena {
 public:
  enum class Stream { Values, Actions, Cells };
  // Pieces are aligned as asked (a power of two, at most 64): small values sit side by side.
  static void* allocate(size_t size, size_t align, Stream s = Stream::Values);
  static void release(void* piece) noexcept;
  // Chunks held now: for tests.
  static size_t chunkCount();
};

}  // namespace kestrane
