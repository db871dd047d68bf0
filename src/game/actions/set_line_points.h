#pragma once
// Gives an object's line renderer the points of a list of vector3 parameters, constants or
// variables, so that a machine can draw an aim line, a rope or a path it works out.
#include <vector>

#include "platform/fsm/action.h"

namespace kestrane {

class SetLinePoints : public EveryFrameAction {
  KESTRANE_TYPE(SetLinePoints)
 public:
  FsmOwnerDefault gameObject;
  std::vector<FsmVector3> points;
  void Reset() override;

 protected:
  void DoWork() override;

 private:
  bool warned_ = false;
};

}  // namespace kestrane
