#pragma once
// Lights, and the light that falls on a point. Lights tint renderers whose material is lit;
// unlit materials (the default, as for sprites) show their own colours whatever the lights do.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace kestrane {

enum class LightType { Point, Directional };
template <>
struct EnumNames<LightType> {
  static constexpr std::array names{"Point", "Directional"};
};

class Light : public Component {
  KESTRANE_TYPE(Light)
 public:
  LightType lightType = LightType::Point;  // "type" names the component in content
  Color color = Color::white();
  float intensity = 1;
  float range = 10;  // a point light reaches this far, fading linearly to nothing
};

// The frame's lights, gathered once per frame into a reused list.
class Lighting {
 public:
  // Every enabled light of the active objects.
  void gather();
  void clear() { samples_.clear(); }
  void add(const Light& light);
  // Colour multiplier at a point: the sum of every light that reaches it, black where none
  // does. Channels may exceed 1 (a bright light brightens, up to the texture's own colour).
  Color at(Vector3 p) const;

 private:
  struct Sample {
    LightType type;
    Vector3 position;
    Color color;  // times intensity
    float range;
  };
  std::vector<Sample> samples_;
};

}  // namespace kestrane
