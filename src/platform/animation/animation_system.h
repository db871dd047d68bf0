#pragma once
// Runs every animator once per frame, after the behaviour and machine hooks, in the order the
// animators became active.
#include <vector>

#include "platform/engine/engine.h"

namespace kestrane {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  static AnimationSystem& instance();
  void animate(float dt) override;
  void clear() override { animators_.clear(); }
  void add(Animator* a);
  void remove(Animator* a);

 private:
  std::vector<Animator*> animators_;
  std::vector<Animator*> scratch_;
};

}  // namespace kestrane
