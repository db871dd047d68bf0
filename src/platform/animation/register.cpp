/*
 * Adds Animator to the type registry, then calls AnimationSystem::instance() and discards the
 * result.
 */
#include "platform/animation/register.h"

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"

namespace kestrane {

void registerAnimationTypes() {
  TypeRegistry::instance().add<Animator>();
  AnimationSystem::instance();
}

}  // namespace kestrane
