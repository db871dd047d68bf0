#include "platform/engine/arena.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace kestrane {

void* allocateLargePages(size_t bytes, bool large) {
  void* p = std::aligned_alloc(kLargePageBytes, bytes);
  if (!p) throw std::bad_alloc();
  if (large) madvise(p, bytes, MADV_HUGEPAGE);  // only a wish: without large pages it stays as it was
  return p;
}

namespace {

constexpr size_t kLine = 64;
constexpr size_t kHeaderBytes = kLine;  // the chunk's header, a line of its own
constexpr size_t kLargestPiece = kLargestArenaPieceLines * kLine;

size_t heapBytes(size_t size, size_t align) { return (size + align - 1) / align * align; }

void* fromHeap(size_t size, size_t align) {
  void* p = std::aligned_alloc(align, heapBytes(size ? size : 1, align));
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

#ifdef KESTRANE_ARENA_CHECKED

void* Arena::allocate(size_t size, size_t align) {
  if (policy_ == Release::Reuse) return fromHeap(size, align < kLine ? kLine : align);
  if (align < alignof(std::max_align_t)) align = alignof(std::max_align_t);
  return fromHeap(size + 1, align);  // never 0
}
void Arena::release(void* piece, size_t, size_t) noexcept { std::free(piece); }
void Arena::releaseGivenBack(void* piece) noexcept { std::free(piece); }
size_t Arena::chunkCount() { return 0; }

#else

namespace {
size_t linesOf(size_t size) { return size == 0 ? 1 : (size + kLine - 1) / kLine; }
}  // namespace

struct Arena::Chunk {
  Arena* owner;
  size_t live = 0;  // GiveBack: pieces not yet released
};

struct Arena::FreePiece {
  FreePiece* next;
};

Arena::Chunk* Arena::newChunk(size_t bytes) {
  void* p = allocateLargePages(bytes, chunks_ > 0);  // the first chunk in ordinary pages
  ++chunks_;
  return new (p) Chunk{this};
}

void Arena::freeChunk(Chunk* c) {
  c->~Chunk();
  std::free(c);
  --chunks_;
}

// The next piece of the chunk being cut from, or of a new one.
void* Arena::cut(size_t size, size_t align) {
  size_t at = (used_ + align - 1) / align * align;
  if (!current_ || at + size > kLargePageBytes) {
    // A chunk being left that has no pieces in use any more is not coming back.
    if (current_ && policy_ == Release::GiveBack && current_->live == 0) freeChunk(current_);
    current_ = newChunk(kLargePageBytes);
    at = kHeaderBytes;
  }
  used_ = at + size;
  ++current_->live;
  return reinterpret_cast<std::byte*>(current_) + at;
}

void* Arena::allocate(size_t size, size_t align) {
  if (policy_ == Release::Reuse) {
    if (align < kLine) align = kLine;
    if (size > kLargestPiece || align > kLine) return fromHeap(size, align);  // few objects are that big
    const size_t lines = linesOf(size);
    std::lock_guard<std::mutex> hold(lock_);
    if (FreePiece* f = released_[lines]) {
      released_[lines] = f->next;
      return f;
    }
    return cut(lines * kLine, kLine);
  }
  if (align == 0 || align > kLine || (align & (align - 1)) != 0) throw std::bad_alloc();
  std::lock_guard<std::mutex> hold(lock_);
  if (size > kLargePageBytes - kHeaderBytes) {
    // A chunk of its own, as many chunk sizes long as it needs.
    Chunk* own = newChunk((kHeaderBytes + size + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes);
    own->live = 1;
    return reinterpret_cast<std::byte*>(own) + kHeaderBytes;
  }
  return cut(size, align);
}

void Arena::release(void* piece, size_t size, size_t align) noexcept {
  if (!piece) return;
  if (policy_ == Release::GiveBack) {
    releaseGivenBack(piece);
    return;
  }
  if (size > kLargestPiece || (align < kLine ? kLine : align) > kLine) {
    std::free(piece);
    return;
  }
  std::lock_guard<std::mutex> hold(lock_);
  FreePiece*& head = released_[linesOf(size)];
  head = new (piece) FreePiece{head};
}

// Chunks are aligned to their size: a piece finds its chunk's header from its own address.
void Arena::releaseGivenBack(void* piece) noexcept {
  if (!piece) return;
  auto* c = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(piece) & ~(uintptr_t{kLargePageBytes} - 1));
  c->owner->giveBack(c);
}

void Arena::giveBack(Chunk* c) noexcept {
  std::lock_guard<std::mutex> hold(lock_);
  if (--c->live != 0) return;
  if (c == current_) used_ = kHeaderBytes;  // empty again: cut from its start
  else freeChunk(c);
}

size_t Arena::chunkCount() {
  std::lock_guard<std::mutex> hold(lock_);
  return chunks_;
}

#endif

}  // namespace kestrane
