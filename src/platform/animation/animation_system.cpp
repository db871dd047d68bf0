#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"

namespace kestrane {

AnimationSystem& AnimationSystem::instance() {
  static AnimationSystem* s = [] {
    auto* made = new AnimationSystem();  // never freed: components freed at exit still find it
    engine().addSystem(made);
    return made;
  }();
  return *s;
}

void AnimationSystem::add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::remove(Animator* a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}

void AnimationSystem::animate(float dt) {
  // A clip may switch objects on and off, and with them animators: walk a copy.
  scratch_.assign(animators_.begin(), animators_.end());
  for (Animator* a : scratch_)
    if (std::find(animators_.begin(), animators_.end(), a) != animators_.end() && a->isActiveAndEnabled())
      a->advance(dt);
}

}  // namespace kestrane
