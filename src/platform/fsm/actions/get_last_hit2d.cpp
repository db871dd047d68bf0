#include "platform/fsm/actions/get_last_hit2d.h"

#include "platform/engine/game_object.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

KESTRANE_DESCRIBE(GetLastHit2D, Action) {
  return b.doc("Reads the machine's last 2D cast hit: whether it hit, the object, point, normal, distance, fraction and centroid.").runs("On enter, and every frame with everyFrame. Writes every store below from the machine's last 2D cast.").resultsOnly().base(FsmStateAction::Type())
      .field("didHit", &GetLastHit2D::didHit, kFieldWritten, "Receives whether the last cast hit (false when its collider has gone).")
      .field("hitObject", &GetLastHit2D::hitObject, kFieldWritten, "Receives the object hit.")
      .field("point", &GetLastHit2D::point, kFieldWritten, "Receives the point of contact.")
      .field("normal", &GetLastHit2D::normal, kFieldWritten, "Receives the surface normal.")
      .field("distance", &GetLastHit2D::distance, kFieldWritten, "Receives the distance to the hit.")
      .field("fraction", &GetLastHit2D::fraction, kFieldWritten, "Receives the distance as a fraction of the cast's length.")
      .field("centroid", &GetLastHit2D::centroid, kFieldWritten, "Receives the cast shape's centre at the hit.")
      .field("everyFrame", &GetLastHit2D::everyFrame, "On: repeat every frame; off: once on enter.")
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
  didHit.setValue(o != nullptr);
  hitObject.setValue(Ref<GameObject>(o));
  point.setValue(hit.point);
  normal.setValue(hit.normal);
  distance.setValue(hit.distance);
  fraction.setValue(hit.fraction);
  centroid.setValue(hit.centroid);
}

}  // namespace kestrane
