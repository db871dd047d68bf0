#pragma once
// The editor-time check of contact actions: does the watched object take part in 2D physics?
#include <string>

namespace kestrane {

class GameObject;

// Empty when the object has a 2D collider or a 2D rigid body; otherwise the error to show.
std::string CheckPhysics2dSetup(const GameObject* o);

}  // namespace kestrane
