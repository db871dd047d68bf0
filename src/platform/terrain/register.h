#pragma once

namespace kestrane {
// Registers the 2D terrain with the content registry.
void registerTerrainTypes();
}  // namespace kestrane
