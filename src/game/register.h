#pragma once

namespace kestrane {
// Adds the game's own components and actions to the content registry.
void registerGameTypes();
}  // namespace kestrane
