#pragma once

namespace kestrane {
// Puts the services' loop into the engine's frame, so that answers reach the game.
void registerServices();
}  // namespace kestrane
