#pragma once
// Sweeps a circle through the 2D world from an anchor object and reports the first collider it
// touches: into the machine's variables, as the machine's last 2D hit, and with an event on a
// hit. It casts on entering its state and then every `repeatInterval` frames.
#include <vector>

#include "platform/engine/references.h"
#include "platform/fsm/action.h"
#include "platform/fsm/actions/object_actions.h"

namespace kestrane {

class CircleCast2d : public FsmStateAction {
  KESTRANE_TYPE(CircleCast2d)
 public:
  FsmOwnerDefault fromGameObject;
  FsmVector2 fromPosition;
  FsmVector2 direction;
  Space space = Space::Self;
  FsmFloat radius;
  FsmFloat distance;
  FsmInt minDepth;
  FsmInt maxDepth;
  FsmEvent hitEvent;
  FsmBool storeDidHit;
  FsmGameObject storeHitObject;
  FsmVector2 storeHitPoint;
  FsmVector2 storeHitCentroid;
  FsmVector2 storeHitDirection;
  FsmVector3 storeHitDirectionVector3;
  FsmVector2 storeHitNormal;
  FsmFloat storeHitDistance;
  FsmFloat storeHitFraction;
  FsmInt repeatInterval;
  std::vector<FsmInt> layerMask;
  FsmBool invertMask;
  FsmColor debugColor;  // kept for content that sets it; the debug view has a colour of its own
  FsmBool debug;

  CircleCast2d() { setPasses(kUpdatePass); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  void DoRaycast();
  void ComputeRayCastProperties(Vector2& start, Vector2& dir, float& length, float& minZ, float& maxZ);

 private:
  TransformRef _transform;  // the anchor last resolved; kept while the owner target names none
  int repeat = 0;
  Vector2 _start, _direction;
  float _length = 0, _minDepth = 0, _maxDepth = 0;
};

}  // namespace kestrane
