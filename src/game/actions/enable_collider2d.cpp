/*
 * Switches the colliders or bodies of one object in a single step on entering the state. The entry
 * method checks the setup, then chooses between all colliders, one kind, the bodies' kinematic
 * flag and one given collider; the helpers do the writing, on the object and if asked on its
 * active descendants. The selection is state as well as setup: the paths for all colliders and for
 * a given collider clear it, so a later entry of the same action starts from None.
 */
#include "game/actions/enable_collider2d.h"

#include "platform/engine/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/polygon_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(EnableCollider2D, Action) {
  return b.doc("Switches an object's 2D colliders on or off (one, one kind or all, optionally on active descendants), or sets its bodies kinematic.").runs("Once on enter, then it finishes. Writes the enabled flag of the chosen 2D colliders, or the kinematic flag of the object's bodies (colliderSelect Rigidbody), and clears colliderSelect to None after use.")
      .base(FsmStateAction::Type())
      .field("gameObject", &EnableCollider2D::gameObject, "The object whose colliders are switched (default: the machine's own object).")
      .field("component", &EnableCollider2D::component, "One given 2D collider to switch (used when colliderSelect is None).")
      .field("colliderSelect", &EnableCollider2D::colliderSelect, "Which kind of collider to switch (None: only component); Rigidbody sets the bodies' kinematic flag instead. Cleared to None after use.")
      .field("enable", &EnableCollider2D::enable, "The value given: on switches colliders on (with Rigidbody: makes the bodies kinematic).")
      .field("inclChildren", &EnableCollider2D::inclChildren, "On: the object's active descendants are switched too.")
      .field("allCollider", &EnableCollider2D::allCollider, "On: every 2D collider of the object, whatever colliderSelect says.")
      .build();
}

namespace {

using Selection = EnableCollider2D::Selection;

// The casts also accept classes derived from a kind. Rigidbody matches nothing, as a body is not a
// collider and has its own path in setKinematic.
bool ofKind(const Collider2D& c, Selection kind) {
  switch (kind) {
    case Selection::None: return true;  // every collider
    case Selection::Box: return dynamic_cast<const BoxCollider2D*>(&c) != nullptr;
    case Selection::Circle: return dynamic_cast<const CircleCollider2D*>(&c) != nullptr;
    case Selection::Edge: return dynamic_cast<const EdgeCollider2D*>(&c) != nullptr;
    case Selection::Polygon: return dynamic_cast<const PolygonCollider2D*>(&c) != nullptr;
    case Selection::Rigidbody: return false;
  }
  return false;
}

// Calls f on every live component of type T on o.
template <class T, class F>
void eachOn(GameObject& o, F&& f) {
  // The cast is tried on live components only, and an object may have several of type T: f runs
  // for each.
  for (const auto& c : o.components())
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
}

// The object (when active) and its active descendants, depth first.
template <class F>
void eachActiveInTree(GameObject& o, F&& f) {
  // An inactive object ends the descent, so nothing below it is visited either.
  if (!o.activeInHierarchy()) return;
  f(o);
  for (GameObject* child : o.children()) eachActiveInTree(*child, f);
}

}  // namespace

void EnableCollider2D::Reset() {
  gameObject = {};
  component = {};
  enable = true;
  inclChildren = false;
  allCollider = false;
}

void EnableCollider2D::OnEnter() {
  GameObject* o = resolve(gameObject);
  if (!o) {
    engine().log.warning("missing gameObject: ");
    return;
  }
  const bool given = component.get() != nullptr;
  // At least one way to choose must be set: a given collider, the switch for all, or a kind.
  if (!given && !allCollider.value() && colliderSelect == Selection::None) {
    engine().log.warning(o->name + " !!! Check your setup ");
    return;
  }
  // None is the kind that ofKind accepts for every collider. As the selection is cleared here, the
  // switch below falls to its None case and does no second pass by kind.
  if (allCollider.value()) {
    colliderSelect = Selection::None;
    switchColliders(*o, Selection::None, inclChildren.value());
  }
  switch (colliderSelect) {
    case Selection::Box:
    case Selection::Circle:
    case Selection::Edge:
    case Selection::Polygon: switchColliders(*o, colliderSelect, inclChildren.value()); break;
    case Selection::Rigidbody: setKinematic(*o, inclChildren.value()); break;
    case Selection::None: break;
  }
  // With Box selected and a collider given, the boxes are switched above and the given collider
  // here, whatever its kind. With only Box selected this is skipped. With all colliders on it is
  // skipped too.
  if ((colliderSelect == Selection::None || given) && !allCollider.value()) switchDirectComponent(*o);
  Finish();
}

// The object itself is handled first and without asking whether it is active; only the walk
// through the descendants asks that. When the object is inactive, the walk ends at once and its
// own colliders are still written.
void EnableCollider2D::switchColliders(GameObject& o, Selection kind, bool children) {
  const bool on = enable.value();
  auto onObject = [&](GameObject& g) {
    eachOn<Collider2D>(g, [&](Collider2D& c) {
      if (ofKind(c, kind)) c.setEnabled(on);
    });
  };
  onObject(o);
  // The object's own colliders are written a second time here, with the same value.
  if (children) eachActiveInTree(o, onObject);
}

// The flag gets `enable` itself: true makes the bodies kinematic.
void EnableCollider2D::setKinematic(GameObject& o, bool children) {
  // Read once, so every body gets the same value.
  const bool kinematic = enable.value();
  auto onObject = [&](GameObject& g) { eachOn<Rigidbody2D>(g, [&](Rigidbody2D& rb) { rb.isKinematic = kinematic; }); };
  onObject(o);
  if (children) eachActiveInTree(o, onObject);
}

// The selection is cleared before any test, so it is None on every way out. The given collider is
// switched wherever it sits: the object only has to be alive, it need not carry the collider.
void EnableCollider2D::switchDirectComponent(GameObject& o) {
  colliderSelect = Selection::None;
  Collider2D* c = component.get();
  if (!o.alive() || !c) return;
  c->setEnabled(enable.value());
  if (!inclChildren.value()) return;
  // The selection has just been cleared, so the first child finds no kind to filter by: no
  // child is changed.
  for (GameObject* child : o.children())
    if (child && child->alive()) {
      // Returning at the first live child keeps this to one warning per call, however many
      // children there are.
      engine().log.warning("Please select type for child filter !!!");
      return;
    }
}

}  // namespace kestrane
