#pragma once
// The debug view of the physics: what Box2D holds (fixture outlines, triggers in their own
// colour, touching contact points) and every ray and circle cast since the frame before; and
// what Bullet holds (3D collider shapes as the camera sees them, touching contact points) with
// the particles of every particle system.

namespace kestrane {

// Adds the physics to the render system's debug overlay; once per process is enough.
void installPhysicsDebugView();

}  // namespace kestrane
