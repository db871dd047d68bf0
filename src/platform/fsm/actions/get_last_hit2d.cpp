/*
 * Copies the machine's 2D cast record into variables, on enter or on every frame through the
 * base's DoWork. It casts nothing itself, so it shows what the latest cast left and has to run
 * after the cast action whose result is wanted.
 */
#include "platform/fsm/actions/get_last_hit2d.h"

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
  // There is no early return on a miss: the outputs are written either way, so didHit has to be
  // tested before the others are used.
  const RaycastHit2D& hit = fsm().lastRaycastHit2D;
  didHit.setValue(static_cast<bool>(hit));
  hitObject.setValue(Ref<GameObject>(hit.gameObject()));
  point.setValue(hit.point);
  normal.setValue(hit.normal);
  distance.setValue(hit.distance);
  fraction.setValue(hit.fraction);
  centroid.setValue(hit.centroid);
}

}  // namespace kestrane
