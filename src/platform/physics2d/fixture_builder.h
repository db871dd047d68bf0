#pragma once
// Turns a collider's outline, placed in its body's frame, into Box2D fixtures.
#include <box2d/box2d.h>

#include <vector>

#include "platform/physics2d/physics_links.h"

namespace kestrane {

class Collider2D;

// Circles stay circles, closed outlines become their convex pieces, open ones two-sided
// segments; parts too small for Box2D to simulate are left out.
void makeFixtures(b2Body& body, Collider2D& owner, const Outline2D& outline, const ColliderLink& link,
                  std::vector<b2Fixture*>& out);

// The convex pieces of a closed outline, in its local plane without the offset.
void splitOutline(const Outline2D& outline, std::vector<std::vector<Vector2>>& pieces);

}  // namespace kestrane
