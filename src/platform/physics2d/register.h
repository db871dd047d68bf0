#pragma once

namespace kestrane {
// Adds the 2D physics components to the content registry.
void registerPhysics2dTypes();
}  // namespace kestrane
