#pragma once
// The editor-time check of 3D contact actions: does the watched object take part in 3D physics?
#include <string>

namespace kestrane {

class GameObject;

// Empty when the object has a 3D collider or a 3D rigid body; otherwise the error to show.
std::string CheckPhysics3dSetup(const GameObject* o);

}  // namespace kestrane
