#pragma once
// The base of every 2D collider. A collider belongs to the Rigidbody2D on its object or on its
// nearest ancestor that has one; a collider without any body is static. A collider under a
// disabled Rigidbody2D takes no part in the physics.
#include "platform/contacts/made_order.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics2d/outline2d.h"
#include "platform/physics2d/physics_links.h"
#include "platform/physics2d/physics_material2d.h"
#include "platform/physics2d/synced_field.h"

namespace kestrane {

class Rigidbody2D;

class Collider2D : public Component {
  KESTRANE_TYPE(Collider2D)
 public:
  // Like the body's fields, writes take effect at the next physics update.
  Synced<bool> isTrigger{link_.mark, false};
  Synced<Vector2> offset{link_.mark};  // in the object's local plane
  Synced<PhysicsMaterial2D> sharedMaterial{link_.mark};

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
  // Colliders in the order they were made (made_order.h): the order contacts are reported in and
  // ties of the queries are broken by.
  static bool madeBefore(const Collider2D& x, const Collider2D& y) { return x.made_ < y.made_; }
  uint64_t madeOrder() const { return made_.value(); }
  void OnEnable() override;
  void OnDisable() override;
  ~Collider2D() override;

 protected:
  // The shape fields of each kind of collider report their writes here.
  SyncMark& syncMark() { return link_.mark; }

 private:
  friend class Physics2DWorld;
  friend class ContactDispatch;
  friend class Physics2DQueries;
  template <class, class>
  friend class ContactDispatchOf;
  ColliderLink link_;
  MadeOrder made_;
};

}  // namespace kestrane
