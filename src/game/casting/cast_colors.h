#pragma once
// The colour the debug view gives each caster's casts, so that a circle sweep, a beam ray and a
// reflection ray read apart on one screen (none of them is the view's own ray blue).
#include "platform/engine/math.h"

namespace kestrane::cast_colors {

inline constexpr Color kCircleSweep{1.0f, 0.35f, 0.9f, 1};
inline constexpr Color kBeamRay{0.25f, 1.0f, 0.85f, 1};
inline constexpr Color kReflectionRay{1.0f, 0.6f, 0.1f, 1};

}  // namespace kestrane::cast_colors
