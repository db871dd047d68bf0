#pragma once
// The pairs of colliders whose fixtures touch, kept across steps. Box2D reports only the begin
// and end of each fixture contact; the game hears of one contact per pair of colliders, however
// many fixtures (polygon pieces, edge segments) take part.
#include "platform/contacts/contact_pairs.h"
#include "platform/engine/math.h"

namespace kestrane {

// The manifold and velocities at the moment a pair began to touch, normal pointing from a to b.
using ContactCapture = ContactCaptureOf<Vector2, 2>;

struct ContactPair : ContactPairState {
  int touching = 0;  // fixture contacts of the two that touch now
  ContactCapture capture;
};

}  // namespace kestrane
