#pragma once

namespace kestrane {
// Registers every type content can place: engine, platform layers and the game.
void registerAllTypes();
}  // namespace kestrane
