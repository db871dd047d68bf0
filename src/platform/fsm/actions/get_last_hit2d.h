#pragma once
// Reads the machine's last 2D cast (what a cast action of the machine handed over) into
// variables. A record whose collider has gone reads as a miss: didHit false, no object, the
// numbers as the cast left them.
#include "platform/fsm/action.h"

namespace kestrane {

class GetLastHit2D : public EveryFrameAction {
  KESTRANE_TYPE(GetLastHit2D)
 public:
  FsmBool didHit;
  FsmGameObject hitObject;
  FsmVector2 point;
  FsmVector2 normal;
  FsmFloat distance;
  FsmFloat fraction;
  FsmVector2 centroid;
  void Reset() override;

 protected:
  void DoWork() override;
};

}  // namespace kestrane
