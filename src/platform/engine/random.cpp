/*
 * Draws numbers from two 64-bit state words that splitmix fills from the seed. Floats, ranges and
 * points all consume next(), so the number and order of draws decide what follows.
 */
#include "platform/engine/random.h"

namespace kestrane {

static uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Random::setSeed(uint64_t seed) {
  // Each call advances seed itself, so the two words come from different inputs.
  s_[0] = splitmix(seed);
  s_[1] = splitmix(seed);
}

// xorshift128+
uint32_t Random::next() {
  uint64_t a = s_[0];
  const uint64_t b = s_[1];
  s_[0] = b;
  a ^= a << 23;
  s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
  return static_cast<uint32_t>((s_[1] + b) >> 32);
}

// A float holds 24 bits exactly, so both 0 and 1 can come out.
float Random::value() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Subtracts in 64 bits, because max - min can exceed an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(next() % span));
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    // Points outside the circle are redrawn, so the number of draws varies.
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1) return p;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    if (p.sqrMagnitude() > 1e-6f) return p.normalized();
  }
}

}  // namespace kestrane
