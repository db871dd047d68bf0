#pragma once
// Layers by the names project.json gives them.
#include <initializer_list>
#include <string>

#include "platform/engine/references.h"

namespace kestrane {

// -1 when project.json names no such layer.
int NameToLayer(const std::string& name);
// Empty when the layer has no name.
std::string LayerToName(int layer);
// The mask of the named layers; unknown names add nothing.
LayerMask GetMask(std::initializer_list<std::string> names);

}  // namespace kestrane
