#pragma once

namespace kestrane {
// Registers the particle system and its renderer with the content registry.
void registerParticleTypes();
}  // namespace kestrane
