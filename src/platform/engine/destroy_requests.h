#pragma once
// How many times destruction has been asked for (Engine::destroy) since the program began:
// a system that mirrors objects elsewhere (the 2D physics) sees at a glance that nothing it
// mirrors can have been destroyed since it last looked.
#include <cstdint>

namespace kestrane {

uint64_t destroyRequests();

}  // namespace kestrane
