#pragma once
// What may be handed to Box2D. Its own checks abort the process on a value that is not finite,
// and its mass and broad-phase arithmetic overflows long before single precision runs out, so
// positions, speeds and shapes are kept within a reach that no level comes near.
#include <cmath>
#include <vector>

#include "platform/engine/describe.h"
#include "platform/engine/math.h"
#include "platform/physics2d/transform_link.h"

namespace kestrane {

// World units (or units per second) from the origin.
constexpr float kPhysicsReach = 1e6f;
// The largest radius, side or coordinate a collider may be given in content.
constexpr float kMaxShapeExtent = 1e4f;

inline bool withinReach(float v) { return std::isfinite(v) && std::fabs(v) <= kPhysicsReach; }
inline bool withinReach(Vector2 v) { return withinReach(v.x) && withinReach(v.y); }
inline bool withinReach(const PlanarPose& p) { return withinReach(p.x) && withinReach(p.y) && withinReach(p.angle); }

// Load-time checks of collider fields, failing at the field's path.
void checkShapeSize(float v, const char* field, LoadContext& ctx);
void checkShapeSize(Vector2 v, const char* field, LoadContext& ctx);
void checkShapePoint(Vector2 v, LoadContext& ctx);
// Every point within reach, and `wanted` of them farther apart than Box2D welds points;
// `shape` says what was expected.
void checkShapePoints(const std::vector<Vector2>& points, size_t wanted, const char* shape, LoadContext& ctx);

}  // namespace kestrane
