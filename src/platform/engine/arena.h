#pragma once
// The one arena the hot data lives in: pieces cut one after the other from large chunks (one
// large page each where the system has them, aligned to their size), so that what is made one
// after the other lies side by side and a step over thousands of objects misses far less often
// in the caches and in the address translation cache. An arena's first chunk takes ordinary
// pages, touched only as far as it is cut: a large page is cleared whole when it is first
// touched, which costs small content (a check, a menu) more than all it builds, and the address
// translation cache only starts to matter once there is more than a chunk to walk. Two release
// policies:
// - Reuse: a piece is a whole number of cache lines; a released piece waits on a list for the
//   next piece of its size in lines, and the chunks are kept for the life of the program (a
//   scene that is left makes room for the next). Objects and components (object_arena.h).
// - GiveBack: pieces are aligned as asked (at most a line) and never handed out again alone; a
//   chunk is given back once every piece cut from it has been released, and the chunk being cut
//   from starts over when it empties. The machines' streams (fsm/machine_arena.h).
// Checked builds (AddressSanitizer) allocate every piece on its own, so that a use after release
// is caught.
#include <cstddef>
#include <mutex>

#include "platform/engine/tuning.h"

#if defined(__SANITIZE_ADDRESS__)
#define KESTRANE_ARENA_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRANE_ARENA_CHECKED 1
#endif
#endif

namespace kestrane {

// `bytes` (a whole number of large pages) aligned to a large page, backed by large pages where
// the system gives them when `large` is asked; given back with std::free.
void* allocateLargePages(size_t bytes, bool large = true);

class Arena {
 public:
  enum class Release { Reuse, GiveBack };
  explicit Arena(Release policy) : policy_(policy) {}
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  void* allocate(size_t size, size_t align);
  // With the size and alignment it was allocated with (Reuse needs them; GiveBack finds all it
  // needs from the piece).
  void release(void* piece, size_t size, size_t align) noexcept;
  // A piece of a GiveBack arena, whichever it is.
  static void releaseGivenBack(void* piece) noexcept;
  // Chunks held now: for tests.
  size_t chunkCount();

 private:
  struct Chunk;
  struct FreePiece;
  void* cut(size_t size, size_t align);
  Chunk* newChunk(size_t bytes);
  void freeChunk(Chunk* c);
  void giveBack(Chunk* c) noexcept;

  const Release policy_;
  std::mutex lock_;  // pieces are made on the main thread; the lock is for anything else
  Chunk* current_ = nullptr;  // the chunk pieces are cut from
  size_t used_ = 0;           // bytes of it taken
  size_t chunks_ = 0;
  FreePiece* released_[kLargestArenaPieceLines + 1] = {};  // Reuse: by size in lines
};

}  // namespace kestrane
