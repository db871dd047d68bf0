#include "platform/engine/object_arena.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace kestrane {

void* allocateLargePages(size_t bytes) {
  void* p = std::aligned_alloc(kLargePageBytes, bytes);
  if (!p) throw std::bad_alloc();
  madvise(p, bytes, MADV_HUGEPAGE);  // only a wish: without large pages it stays as it was
  return p;
}

namespace {

constexpr size_t kLine = 64;

size_t heapBytes(size_t size, size_t align) { return (size + align - 1) / align * align; }
size_t alignOf(size_t align) { return align < kLine ? kLine : align; }

}  // namespace

#ifdef KESTRANE_ARENA_CHECKED

void* ObjectArena::allocate(size_t size, size_t align) {
  align = alignOf(align);
  void* p = std::aligned_alloc(align, heapBytes(size ? size : 1, align));
  if (!p) throw std::bad_alloc();
  return p;
}
void ObjectArena::release(void* piece, size_t, size_t) noexcept { std::free(piece); }
size_t ObjectArena::chunkCount() { return 0; }

#else

namespace {

// Larger pieces, or pieces aligned beyond a line, come from the heap: few objects are that big.
constexpr size_t kLargestPiece = kLargestArenaPieceLines * kLine;

struct FreePiece {
  FreePiece* next;
};

struct Arena {
  std::mutex lock;  // objects are made on the main thread; the lock is for anything else
  std::byte* current = nullptr;  // the chunk pieces are cut from
  size_t used = kLargePageBytes;
  size_t chunks = 0;
  FreePiece* released[kLargestPiece / kLine + 1] = {};  // by size in lines
};

Arena& arena() {
  static Arena* a = new Arena;  // never freed: objects released at exit still find it
  return *a;
}

size_t linesOf(size_t size) { return size == 0 ? 1 : (size + kLine - 1) / kLine; }

}  // namespace

void* ObjectArena::allocate(size_t size, size_t align) {
  align = alignOf(align);
  if (size > kLargestPiece || align > kLine) {
    void* p = std::aligned_alloc(align, heapBytes(size ? size : 1, align));
    if (!p) throw std::bad_alloc();
    return p;
  }
  const size_t lines = linesOf(size);
  Arena& a = arena();
  std::lock_guard<std::mutex> hold(a.lock);
  if (FreePiece* f = a.released[lines]) {
    a.released[lines] = f->next;
    return f;
  }
  if (a.used + lines * kLine > kLargePageBytes) {
    a.current = static_cast<std::byte*>(allocateLargePages(kLargePageBytes));
    a.used = 0;
    ++a.chunks;
  }
  void* p = a.current + a.used;
  a.used += lines * kLine;
  return p;
}

void ObjectArena::release(void* piece, size_t size, size_t align) noexcept {
  if (!piece) return;
  if (size > kLargestPiece || alignOf(align) > kLine) {
    std::free(piece);
    return;
  }
  Arena& a = arena();
  std::lock_guard<std::mutex> hold(a.lock);
  FreePiece*& head = a.released[linesOf(size)];
  head = new (piece) FreePiece{head};
}

size_t ObjectArena::chunkCount() {
  Arena& a = arena();
  std::lock_guard<std::mutex> hold(a.lock);
  return a.chunks;
}

#endif

}  // namespace kestrane
