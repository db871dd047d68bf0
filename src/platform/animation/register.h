#pragma once

namespace kestrane {
// Registers the Animator with the content registry and puts the animation pass into the frame.
void registerAnimationTypes();
}  // namespace kestrane
