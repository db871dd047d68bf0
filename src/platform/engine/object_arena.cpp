#include "platform/engine/object_arena.h"

namespace kestrane {

// The objects' arena keeps released pieces for the next of their size (arena.h).
namespace {
Arena& objects() {
  static Arena* a = new Arena(Arena::Release::Reuse);  // never freed: objects released at exit still find it
  return *a;
}
}  // namespace

void* ObjectArena::allocate(size_t size, size_t align) { return objects().allocate(size, align); }
void ObjectArena::release(void* piece, size_t size, size_t align) noexcept { objects().release(piece, size, align); }
size_t ObjectArena::chunkCount() { return objects().chunkCount(); }

}  // namespace kestrane
