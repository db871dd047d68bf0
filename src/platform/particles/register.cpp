/*
 * Adds both particle types to the type registry in one call, the system before its renderer.
 */
#include "platform/particles/register.h"

#include "platform/engine/describe.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"

namespace kestrane {

void registerParticleTypes() {
  auto& r = TypeRegistry::instance();
  r.add<ParticleSystem>();
  r.add<ParticleSystemRenderer>();
}

}  // namespace kestrane
