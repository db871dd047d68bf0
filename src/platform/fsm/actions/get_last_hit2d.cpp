/*
 * Copies the 2D cast hit stored on the machine into variables, on enter and, with everyFrame, in
 * each update. The record belongs to the Fsm and not to this action, so what is read is whatever
 * was stored there last, and the order of the actions in a state matters.
 */
#include "platform/fsm/actions/get_last_hit2d.h"

#include "platform/engine/game_object.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

KESTRANE_DESCRIBE(GetLastHit2D, Action) {
  return b.doc("Reads the machine's last 2D cast hit: whether it hit, the object, point, normal, distance, fraction and centroid.").base(FsmStateAction::Type())
      .field("didHit", &GetLastHit2D::didHit)
      .field("hitObject", &GetLastHit2D::hitObject)
      .field("point", &GetLastHit2D::point)
      .field("normal", &GetLastHit2D::normal)
      .field("distance", &GetLastHit2D::distance)
      .field("fraction", &GetLastHit2D::fraction)
      .field("centroid", &GetLastHit2D::centroid)
      .field("everyFrame", &GetLastHit2D::everyFrame)
      .build();
}

void GetLastHit2D::Reset() {
  didHit = {};
  hitObject = {};
  point = {};
  normal = {};
  distance = {};
  fraction = {};
  centroid = {};
  everyFrame = false;
}

void GetLastHit2D::DoWork() {
  const CastHit2D& hit = fsm().lastRaycastHit2D;
  // The collider is known only as a component: the machine layer does not build on the physics.
  Component* c = hit.collider.get();
  GameObject* o = c ? &c->gameObject() : nullptr;
  // Hit or miss is decided by the object alone. The values below are stored after a miss too, so a
  // reader must test didHit before using them.
  didHit.setValue(o != nullptr);
  hitObject.setValue(Ref<GameObject>(o));
  point.setValue(hit.point);
  normal.setValue(hit.normal);
  distance.setValue(hit.distance);
  fraction.setValue(hit.fraction);
  centroid.setValue(hit.centroid);
}

}  // namespace kestrane
