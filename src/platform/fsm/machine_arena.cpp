#include "platform/fsm/machine_arena.h"

#include "platform/engine/arena.h"

namespace kestrane {

// Each stream is an arena of its own that gives its chunks back once they are empty (arena.h).
namespace {
Arena& stream(MachineArena::Stream s) {
  static Arena* const streams[3] = {new Arena(Arena::Release::GiveBack), new Arena(Arena::Release::GiveBack),
                                    new Arena(Arena::Release::GiveBack)};  // never freed, like the objects'
  return *streams[static_cast<size_t>(s)];
}
}  // namespace

void* MachineArena::allocate(size_t size, size_t align, Stream s) { return stream(s).allocate(size, align); }

void MachineArena::release(void* piece) noexcept { Arena::releaseGivenBack(piece); }

size_t MachineArena::chunkCount() {
  return stream(Stream::Values).chunkCount() + stream(Stream::Actions).chunkCount() + stream(Stream::Cells).chunkCount();
}

}  // namespace kestrane
