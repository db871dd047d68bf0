#pragma once
// The base of every 3D collider. A collider belongs to the Rigidbody on its object or on its
// nearest ancestor that has one (the body's compound shape); a collider without any body is
// static. A collider under a disabled Rigidbody takes no part in the physics. The object's
// scale applies to the shape.
#include "platform/contacts/made_order.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics3d/physic_material.h"
#include "platform/physics3d/physics3d_links.h"
#include "platform/physics3d/shape3d.h"

namespace kestrane {

class Rigidbody;

class Collider : public Component {
  KESTRANE_TYPE(Collider)
 public:
  // Writes take effect at the next physics step.
  bool isTrigger = false;
  Vector3 center;  // in the object's local coordinates
  PhysicMaterial sharedMaterial;

  Rigidbody* attachedRigidbody() const;
  // The shape in the object's local units, centre included.
  virtual Shape3D shape() const = 0;
  // Where the physics holds the shape now (the pose of its centre) and the shape with the scale
  // applied; false while the collider takes no part in the physics.
  bool simulatedShape(Pose3D& centre, Shape3D& scaled) const;

  Collider() { setHooks(0); }  // the physics system drives it, not the frame passes
  // Colliders in the order they were made (made_order.h): the order contacts are reported in.
  static bool madeBefore(const Collider& x, const Collider& y) { return x.made_ < y.made_; }
  uint64_t madeOrder() const { return made_.value(); }
  void OnEnable() override;
  ~Collider() override;

 private:
  friend class Physics3DWorld;
  friend class ContactDispatch3D;
  template <class, class>
  friend class ContactDispatchOf;
  ColliderLink3D link_;
  MadeOrder made_;
};

class SphereCollider : public Collider {
  KESTRANE_TYPE(SphereCollider)
 public:
  float radius = 0.5f;
  Shape3D shape() const override;
};

class BoxCollider : public Collider {
  KESTRANE_TYPE(BoxCollider)
 public:
  Vector3 size{1, 1, 1};
  Shape3D shape() const override;
};

// A cylinder with round caps along one local axis; `height` runs from cap to cap.
class CapsuleCollider : public Collider {
  KESTRANE_TYPE(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // 0 x, 1 y, 2 z
  Shape3D shape() const override;
};

}  // namespace kestrane
