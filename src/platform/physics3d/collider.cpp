/*
 * Ties the 3D collider components to the physics world: a collider adds itself when enabled and
 * has itself forgotten when destroyed. Each shape() copies the authored fields in local units,
 * without scale, while simulatedShape() reads the pose and scaled shape held in link_. A field
 * edited between steps therefore shows in shape() at once, but in simulatedShape() only after the
 * link has been renewed.
 */
#include "platform/physics3d/collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"

namespace kestrane {

KESTRANE_DESCRIBE(Collider, Component) {
  return b.doc("Any 3D collider, in component references; content places one of the concrete shapes.").base(Component::Type())
      .field("isTrigger", &Collider::isTrigger, "On: reports trigger contacts and lets things pass through.")
      .field("center", &Collider::center, "The shape's centre in the object's local coordinates.")
      .field("sharedMaterial", &Collider::sharedMaterial, "Friction and bounciness of the surface.")
      .build();
}

KESTRANE_DESCRIBE(SphereCollider, Component) {
  return b.doc("A 3D sphere around the collider's centre; the object's largest scale axis scales the radius.").base(Collider::Type()).field("radius", &SphereCollider::radius, "Radius in local units (scaled by the object's largest scale axis).").build();
}

KESTRANE_DESCRIBE(BoxCollider, Component) { return b.doc("A 3D box of the given size around the collider's centre, scaled with its object.").base(Collider::Type()).field("size", &BoxCollider::size, "Edge lengths in local units.").build(); }

KESTRANE_DESCRIBE(CapsuleCollider, Component) {
  return b.doc("A 3D capsule along one local axis: a cylinder with round caps, `height` from cap to cap.").base(Collider::Type())
      .field("radius", &CapsuleCollider::radius, "Radius of the cylinder and its caps.")
      .field("height", &CapsuleCollider::height, "Length from cap to cap.")
      .field("direction", &CapsuleCollider::direction, "The local axis it lies along: 0 x, 1 y, 2 z.")
      .build();
}

void Collider::OnEnable() { Physics3DWorld::instance().add(*this); }

// The derived part is already gone here, so forget() must not call shape(), which is pure virtual
// by now; link_ and made_ are still intact.
Collider::~Collider() { Physics3DWorld::instance().forget(*this); }

// The linked body counts only while the link is built and that body is alive; otherwise the owner
// is looked up afresh from the object.
Rigidbody* Collider::attachedRigidbody() const {
  if (link_.built && link_.ownerBody && link_.ownerBody->alive()) return link_.ownerBody;
  return Physics3DWorld::bodyFor(gameObject());
}

bool Collider::simulatedShape(Pose3D& centre, Shape3D& scaled) const {
  if (!link_.built) return false;
  btTransform xf;
  if (link_.object) {
    // The offset turns with the object: at (5,0,0), turned 90 degrees about z, a centre of (1,0,0)
    // lands at (5,1,0).
    xf = link_.object->getWorldTransform() * btTransform(btQuaternion::getIdentity(),
                                                         btVector3(link_.spec.center.x, link_.spec.center.y, link_.spec.center.z));
  } else if (link_.rigidbody && link_.rigidbody->link_.body) {
    // No centre is added in this case, so the placement within the body must already include it.
    const Pose3D& p = link_.placement;
    xf = link_.rigidbody->link_.body->getWorldTransform() *
         btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                     btVector3(p.position.x, p.position.y, p.position.z));
  } else {
    return false;
  }
  const btVector3& o = xf.getOrigin();
  const btQuaternion q = xf.getRotation();
  centre = {{o.x(), o.y(), o.z()}, {q.x(), q.y(), q.z(), q.w()}};
  // Its center field is still the offset already counted in the pose; adding it again would shift
  // the shape twice.
  scaled = link_.spec;
  return true;
}

Shape3D SphereCollider::shape() const {
  Shape3D s;
  s.kind = Shape3D::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

Shape3D BoxCollider::shape() const {
  Shape3D s;
  s.kind = Shape3D::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

Shape3D CapsuleCollider::shape() const {
  Shape3D s;
  s.kind = Shape3D::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  // Both caps are included: height 2 with radius 0.5 leaves a straight part of 1.
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace kestrane
