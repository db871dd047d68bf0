/*
 * Turns the live particles into screen circles and into a box that encloses them. Both methods
 * look up the ParticleSystem on each call, and without one nothing is drawn.
 */
#include "platform/particles/particle_system_renderer.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/particles/particle_system.h"

namespace kestrane {

KESTRANE_DESCRIBE(ParticleSystemRenderer, Component) { return b.doc("Draws the particles of the object's ParticleSystem as round dots of its size and colour.").base(Renderer::Type()).build(); }

Bounds ParticleSystemRenderer::bounds() const {
  const ParticleSystem* ps = gameObject().GetComponent<ParticleSystem>();
  Bounds b{transform().position(), {}};
  if (!ps) return b;
  for (const ParticleSystem::Particle& p : ps->particles()) b.encapsulate(p.position);
  const float r = ps->startSize * 0.5f;
  // Centres alone would leave the outermost dots half outside.
  b.extents += Vector3{r, r, r};
  return b;
}

void ParticleSystemRenderer::render(RenderContext& ctx) const {
  const ParticleSystem* ps = gameObject().GetComponent<ParticleSystem>();
  if (!ps) return;
  // Read at draw time, so a new startColor also recolours live particles.
  const Color tint = multiply(ps->startColor, material.color);
  for (const ParticleSystem::Particle& p : ps->particles()) {
    Vector2 at;
    if (!ctx.view.project(p.position, at)) continue;
    const float left = p.lifetime > 0 ? 1 - p.age / p.lifetime : 0;
    Color c = tint;
    // With a 2 s lifetime, alpha is full until 1.5 s and half at 1.75 s.
    c.a *= std::clamp(left * 4, 0.0f, 1.0f);
    const float radius = std::max(ps->startSize * 0.5f * ctx.view.pixelsPerUnitAt(p.position), 0.75f);
    ctx.list.circle(at, radius, toRgba8(c));
  }
}

}  // namespace kestrane
