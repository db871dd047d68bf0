/*
 * Ties a collider to Physics2DWorld over its life and answers point queries. The queries use the
 * current outline and transform, not the shape built in the physics world.
 */
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics_values.h"

#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(Collider2D, Component) {
  return b.doc("Any 2D collider, in component references; content places one of the concrete shapes.").base(Component::Type())
      .field("isTrigger", &Collider2D::isTrigger, "On: reports trigger contacts and lets things pass through instead of colliding.")
      .field("offset", &Collider2D::offset, "The shape's centre in the object's local plane.")
      .field("sharedMaterial", &Collider2D::sharedMaterial, "Friction and bounciness of the surface.")
      .build();
}

void Collider2D::OnEnable() { Physics2DWorld::instance().add(*this); }
// Disabling is passed on as a change; forget() waits for the destructor.
void Collider2D::OnDisable() { Physics2DWorld::instance().changed(*this); }

Collider2D::~Collider2D() { Physics2DWorld::instance().forget(*this); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // The link counts only while it is built and its body alive; otherwise the body is looked up
  // from the object.
  if (link_.built && link_.rigidbody && link_.rigidbody->alive()) return link_.rigidbody;
  return Physics2DWorld::bodyFor(gameObject());
}

Vector2 Collider2D::ClosestPoint(Vector2 position) const {
  return closestPointOn(outline(), localToWorld(transform()), position);
}

// A disabled collider contains no point, though ClosestPoint() still answers for it.
bool Collider2D::OverlapPoint(Vector2 point) const {
  return isActiveAndEnabled() && outlineContains(outline(), localToWorld(transform()), point);
}

void Collider2D::checkLoaded(LoadContext& ctx) const {
  PathStep at(ctx, std::string("offset"));
  checkShapePoint(offset, ctx);
}

}  // namespace kestrane
