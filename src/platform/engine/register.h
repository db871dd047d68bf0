#pragma once

namespace kestrane {
// Adds the engine's component types to the content registry.
void registerEngineTypes();
}  // namespace kestrane
