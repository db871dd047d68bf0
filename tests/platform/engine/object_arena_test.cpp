// Where objects and components live.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/object_arena.h"

namespace kestrane {
namespace {

uintptr_t at(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(ObjectArena, ObjectsAndComponentsAreMadeThereOnWholeLines) {
  engine().reset();
  std::vector<const void*> made;
  for (int i = 0; i < 20; ++i) {
    GameObject* o = engine().createObject("Piece");
    made.push_back(o);
    made.push_back(o->AddComponent<Component>());
  }
  for (const void* p : made) EXPECT_EQ(at(p) % 64, 0u);
  engine().reset();
}

TEST(ObjectArena, PiecesAreAlignedAsAskedWhateverTheirSize) {
  struct Case {
    size_t size, align;
  };
  for (Case c : {Case{1, 8}, Case{100, 16}, Case{100, 64}, Case{200, 128}, Case{5000, 16}, Case{0, 8}}) {
    void* p = ObjectArena::allocate(c.size, c.align);
    EXPECT_EQ(at(p) % std::max<size_t>(c.align, 64), 0u) << c.size << " bytes, aligned " << c.align;
    std::fill_n(static_cast<char*>(p), c.size, 'x');  // all of it is the piece's
    ObjectArena::release(p, c.size, c.align);
  }
}

#ifndef KESTRANE_ARENA_CHECKED
// The passes rely on this: pieces made one after the other lie one after the other.
TEST(ObjectArena, CutsPiecesInTheOrderTheyAreMadeAndReusesReleasedOnesOfTheirSize) {
  constexpr size_t kSize = 1950;  // 31 lines: a size few pieces have
  std::vector<void*> pieces;
  for (int i = 0; i < 40; ++i) pieces.push_back(ObjectArena::allocate(kSize));
  int next = 0;  // pieces right after the one before (a chunk may end once among them)
  for (size_t i = 1; i < pieces.size(); ++i) next += at(pieces[i]) == at(pieces[i - 1]) + 31 * 64;
  EXPECT_GE(next, 37);

  const size_t chunks = ObjectArena::chunkCount();
  for (void* p : pieces) ObjectArena::release(p, kSize);
  std::vector<void*> again;
  for (size_t i = 0; i < pieces.size(); ++i) again.push_back(ObjectArena::allocate(kSize - 10));
  EXPECT_EQ(ObjectArena::chunkCount(), chunks);
  std::sort(pieces.begin(), pieces.end());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, pieces);  // the released pieces, none new

  // A piece of another size is cut anew, not taken from those.
  void* other = ObjectArena::allocate(kSize + 64);
  EXPECT_FALSE(std::binary_search(again.begin(), again.end(), other));
  ObjectArena::release(other, kSize + 64);
  for (void* p : again) ObjectArena::release(p, kSize - 10);
}
#endif

}  // namespace
}  // namespace kestrane
