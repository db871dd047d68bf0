#pragma once
// A list of 2D points as content writes it: [[x, y], ...] (edge and polygon outlines).
#include <vector>

#include "platform/engine/describe.h"
#include "platform/engine/math.h"

namespace kestrane {

KESTRANE_DECLARE_CODEC(std::vector<Vector2>);

}  // namespace kestrane
