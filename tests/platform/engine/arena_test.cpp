// The one arena's two release policies: Reuse hands a released piece out again for the next of
// its size and keeps its chunks; GiveBack never hands a piece out twice and gives a chunk back
// once every piece of it is released.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/engine/arena.h"

namespace kestrane {
namespace {

#ifndef KESTRANE_ARENA_CHECKED
TEST(Arena, AReleasedPieceComesBackUnderReuseAndNeverUnderGiveBack) {
  struct Case {
    Arena::Release policy;
    bool reused;
  } cases[] = {{Arena::Release::Reuse, true}, {Arena::Release::GiveBack, false}};
  for (const Case& c : cases) {
    Arena arena(c.policy);
    void* first = arena.allocate(200, 16);
    void* second = arena.allocate(200, 16);
    arena.release(first, 200, 16);
    void* third = arena.allocate(200, 16);
    EXPECT_EQ(third == first, c.reused);
    arena.release(second, 200, 16);
    arena.release(third, 200, 16);
  }
}

TEST(Arena, OnlyGiveBackReturnsChunksOnceEveryPieceInThemIsReleased) {
  for (Arena::Release policy : {Arena::Release::Reuse, Arena::Release::GiveBack}) {
    Arena arena(policy);
    std::vector<void*> pieces;
    for (int i = 0; i < 3000; ++i) pieces.push_back(arena.allocate(2048, 64));  // three chunks' worth
    const size_t held = arena.chunkCount();
    EXPECT_GE(held, 3u);
    for (void* p : pieces) arena.release(p, 2048, 64);
    if (policy == Arena::Release::GiveBack) {
      EXPECT_LE(arena.chunkCount(), 1u) << "the chunk being cut from stays";
    } else {
      EXPECT_EQ(arena.chunkCount(), held);
      pieces.clear();
      for (int i = 0; i < 3000; ++i) pieces.push_back(arena.allocate(2048, 64));
      EXPECT_EQ(arena.chunkCount(), held) << "the released pieces are enough";
    }
  }
}
#endif

TEST(Arena, PiecesAreAlignedAsAskedUnderBothPolicies) {
  for (Arena::Release policy : {Arena::Release::Reuse, Arena::Release::GiveBack}) {
    Arena arena(policy);
    for (size_t align : {size_t{8}, size_t{16}, size_t{64}}) {
      void* p = arena.allocate(24, align);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
      arena.release(p, 24, align);
    }
  }
}

}  // namespace
}  // namespace kestrane
