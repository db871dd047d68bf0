/*
 * Enters the 2D physics components in the type registry, with a scene limit set on the collider
 * base type, and then makes the physics world.
 */
#include "platform/physics2d/register.h"

#include "platform/engine/scene_limits.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/polygon_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

void registerPhysics2dTypes() {
  auto& r = TypeRegistry::instance();
  r.add<Rigidbody2D>();
  r.add<Collider2D>();  // for references to any 2D collider; being abstract, content cannot place one
  r.addSceneLimit(Collider2D::Type(), "colliders", kSceneColliderLimit);
  r.add<BoxCollider2D>();
  r.add<CircleCollider2D>();
  r.add<EdgeCollider2D>();
  r.add<PolygonCollider2D>();
  // Called for its effect: first use creates the world and registers it with the engine, before
  // any component asks for it.
  Physics2DWorld::instance();
}

}  // namespace kestrane
