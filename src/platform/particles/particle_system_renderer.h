#pragma once
// Draws the particles of the ParticleSystem on its object as round dots of the system's size and
// colour, fading out over the last quarter of each particle's life.
#include "platform/render/renderer.h"

namespace kestrane {

class ParticleSystemRenderer : public Renderer {
  KESTRANE_TYPE(ParticleSystemRenderer)
 public:
  Bounds bounds() const override;
  void prepare() const override {}
  void render(RenderContext& ctx) const override;
};

}  // namespace kestrane
