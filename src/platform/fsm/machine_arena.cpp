#include "platform/fsm/machine_arena.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/engine/object_arena.h"

namespace kestrane {

#ifdef KESTRANE_ARENA_CHECKED

void* MachineArena::allocate(size_t size, size_t align, Stream) {
  if (align < alignof(std::max_align_t)) align = alignof(std::max_align_t);
  void* p = std::aligned_alloc(align, (size + align) / align * align);  // a whole number of alignments, never 0
  if (!p) throw std::bad_alloc();
  return p;
}
void MachineArena::release(void* piece) noexcept { std::free(piece); }
size_t MachineArena::chunkCount() { return 0; }

#else

namespace {

// Chunks are aligned to their size, so a piece finds its chunk's header from its own address; a
// piece too big for a chunk gets a chunk of its own, as many chunk sizes long as it needs. A
// chunk is one large page where the system gives them (a step over thousands of machines then
// misses far less often in the address translation cache), at the price of a few megabytes
// held by the chunks being cut from.
constexpr size_t kChunkBytes = kLargePageBytes;
constexpr size_t kHeaderBytes = 64;
constexpr size_t kMaxAlign = 64;

struct Chunk {
  size_t live = 0;  // pieces not yet released
};

// Each stream cuts its pieces from a chunk of its own.
struct Cutting {
  Chunk* current = nullptr;  // the chunk pieces are cut from
  size_t used = 0;           // bytes of it taken
};
Cutting streams[3];
size_t chunks = 0;

Chunk* chunkOf(void* piece) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(piece) & ~(uintptr_t{kChunkBytes} - 1));
}

Chunk* newChunk(size_t bytes) {
  void* p = allocateLargePages(bytes);
  ++chunks;
  return new (p) Chunk;
}

}  // namespace

void* MachineArena::allocate(size_t size, size_t align, Stream s) {
  if (align == 0 || align > kMaxAlign || (align & (align - 1)) != 0) throw std::bad_alloc();
  if (size > kChunkBytes - kHeaderBytes) {
    Chunk* own = newChunk((kHeaderBytes + size + kChunkBytes - 1) / kChunkBytes * kChunkBytes);
    own->live = 1;
    return reinterpret_cast<std::byte*>(own) + kHeaderBytes;
  }
  Cutting& c = streams[static_cast<size_t>(s)];
  size_t at = (c.used + align - 1) / align * align;
  if (!c.current || at + size > kChunkBytes) {
    // The chunk being left is freed by the last release of a piece in it.
    if (c.current && c.current->live == 0) {
      c.current->~Chunk();
      std::free(c.current);
      --chunks;
    }
    c.current = newChunk(kChunkBytes);
    at = kHeaderBytes;
  }
  c.used = at + size;
  ++c.current->live;
  return reinterpret_cast<std::byte*>(c.current) + at;
}

void MachineArena::release(void* piece) noexcept {
  if (!piece) return;
  Chunk* c = chunkOf(piece);
  if (--c->live != 0) return;
  for (Cutting& s : streams)
    if (c == s.current) {
      s.used = kHeaderBytes;  // empty again: cut from its start
      return;
    }
  c->~Chunk();
  std::free(c);
  --chunks;
}

size_t MachineArena::chunkCount() { return chunks; }

#endif

}  // namespace kestrane
