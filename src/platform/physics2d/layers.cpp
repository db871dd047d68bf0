/*
 * Translates between layer names and numbers using the map in the engine settings, read anew on
 * each call.
 */
#include "platform/physics2d/layers.h"

#include "platform/engine/engine.h"

namespace kestrane {

int NameToLayer(const std::string& name) {
  const auto& layers = engine().settings.layers;
  auto it = layers.find(name);
  return it == layers.end() ? -1 : it->second;
}

std::string LayerToName(int layer) {
  for (const auto& [name, number] : engine().settings.layers)
    if (number == layer) return name;
  return {};
}

LayerMask GetMask(std::initializer_list<std::string> names) {
  LayerMask m;
  for (const std::string& n : names) {
    int layer = NameToLayer(n);
    // Skips the -1 of an unknown name and numbers a 32-bit shift cannot take.
    if (layer >= 0 && layer < 32) m.value |= 1u << layer;
  }
  return m;
}

}  // namespace kestrane
