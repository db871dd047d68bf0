/*
 * Turns the scene's enabled lights into plain samples, colour already multiplied by intensity,
 * then sums their share at a point. The samples are copies: a light moved after gather() counts at
 * its old place until the next one.
 */
#include "platform/render/light.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(Light, Component) {
  return b.doc("Tints lit materials near it (point) or everywhere (directional).").base(Component::Type())
      .field("lightType", &Light::lightType, "Point: reaches range around the object; Directional: everywhere.")
      .field("color", &Light::color, "Colour of the light.")
      .field("intensity", &Light::intensity, "Strength multiplied into color.")
      .field("range", &Light::range, "How far a point light reaches, fading linearly to nothing.")
      .build();
}

void Lighting::gather() {
  clear();
  for (GameObject* o : engine().objects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (c->alive() && c->type().isA(Light::Type())) add(static_cast<const Light&>(*c));
  }
}

void Lighting::add(const Light& l) {
  if (!l.enabled) return;
  // A negative intensity counts as zero, so it cannot take light away from the others.
  const float k = std::max(l.intensity, 0.0f);
  samples_.push_back({l.lightType, l.transform().position(), {l.color.r * k, l.color.g * k, l.color.b * k, 1}, l.range});
}

Color Lighting::at(Vector3 p) const {
  Color sum{0, 0, 0, 1};
  for (const Sample& s : samples_) {
    float f = 1;
    if (s.type == LightType::Point) {
      // Skipped before the division below, which a zero range would break.
      if (s.range <= 0) continue;
      // With range 10, a point 4 units away gets 0.6 of the colour.
      f = 1 - Vector3::Distance(p, s.position) / s.range;
      if (f <= 0) continue;
    }
    sum.r += s.color.r * f;
    sum.g += s.color.g * f;
    sum.b += s.color.b * f;
  }
  return sum;
}

}  // namespace kestrane
