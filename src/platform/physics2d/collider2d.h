#pragma once
// The base of every 2D collider. A collider belongs to the Rigidbody2D on its object or on its
// nearest ancestor that has one; a collider without any body is static. A collider under a
// disabled Rigidbody2D takes no part in the physics.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics2d/outline2d.h"
#include "platform/physics2d/physics_links.h"
#include "platform/physics2d/physics_material2d.h"

namespace kestrane {

class Rigidbody2D;

class Collider2D : public Component {
  KESTRANE_TYPE(Collider2D)
 public:
  // Like the body's fields, writes take effect at the next physics update.
  bool isTrigger = false;
  Vector2 offset;  // in the object's local plane
  PhysicsMaterial2D sharedMaterial;

  Rigidbody2D* attachedRigidbody() const;
  // The point of the collider nearest to a world position: the position itself when inside.
  Vector2 ClosestPoint(Vector2 position) const;
  // Whether the world point lies inside the collider (edges have no inside).
  bool OverlapPoint(Vector2 point) const;

  // The local shape, offset included; valid until the collider's fields change.
  virtual Outline2D outline() const = 0;
  // For a kind whose outline comes from at most two numbers besides the offset (a box's size, a
  // circle's radius), those numbers as the outline uses them: the same numbers make the same
  // outline. The world compares them with the ones it built from, so that checking a shape
  // reads the collider alone. False for kinds made from a list of points.
  virtual bool shapeNumbers(Vector2& out) const {
    (void)out;
    return false;
  }
  // The offset stays within a collider's reach; each kind checks its own shape too.
  void checkLoaded(LoadContext& ctx) const override;

  Collider2D() { setHooks(0); }  // the physics system drives it, not the frame passes
  void OnEnable() override;
  void OnDisable() override;
  ~Collider2D() override;

 private:
  friend class Physics2DWorld;
  friend class ContactDispatch;
  friend class Physics2DQueries;
  ColliderLink link_;
};

}  // namespace kestrane
