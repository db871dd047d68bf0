#pragma once
// Turns a collider's outline, placed in its body's frame, into Box2D fixtures.
#include <box2d/box2d.h>

#include <vector>

#include "platform/physics2d/physics_links.h"

namespace kestrane {

class Collider2D;

// Circles stay circles, closed outlines become their convex pieces, open ones two-sided
// segments; parts too small for Box2D to simulate are left out.
// For open outlines `segmentFixture` and `fixtureSegment` are filled as well, when given.
void makeFixtures(b2Body& body, Collider2D& owner, const Outline2D& outline, const ColliderLink& link,
                  std::vector<b2Fixture*>& out, std::vector<int32_t>* segmentFixture = nullptr,
                  std::vector<uint32_t>* fixtureSegment = nullptr);

// The fixture of segment i (points i and i + 1) of an open outline; none for a segment too short
// for Box2D to simulate.
b2Fixture* makeSegmentFixture(b2Body& body, Collider2D& owner, const Outline2D& outline, const ColliderLink& link,
                              size_t segment);

// The convex pieces of a closed outline, in its local plane without the offset.
void splitOutline(const Outline2D& outline, std::vector<std::vector<Vector2>>& pieces);

}  // namespace kestrane
