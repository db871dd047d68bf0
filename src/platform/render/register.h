#pragma once

namespace kestrane {
// Registers the renderers and lights with the content registry and puts the render system
// into the engine's frame.
void registerRenderTypes();
}  // namespace kestrane
