#pragma once
// The debug view of the 2D physics: what Box2D holds (fixture outlines, triggers in their own
// colour, touching contact points) and every ray and circle cast since the frame before.

namespace kestrane {

// Adds the physics to the render system's debug overlay; once per process is enough.
void installPhysicsDebugView();

}  // namespace kestrane
