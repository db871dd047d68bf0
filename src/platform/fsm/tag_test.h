#pragma once
// The contact actions' tag filter, shared by the framework's contact actions.
#include <string>

namespace kestrane {

class GameObject;

// An empty tag (which is also what a tag left unset reads as) accepts everything; otherwise the
// tested object must exist and carry exactly that tag.
bool TagTest(const std::string& tag, const GameObject* tested);

}  // namespace kestrane
