#pragma once

namespace kestrane {
// Adds the 3D physics components to the content registry.
void registerPhysics3dTypes();
}  // namespace kestrane
