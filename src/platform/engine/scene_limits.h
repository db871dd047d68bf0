#pragma once
#include <cstddef>

namespace kestrane {

// A scene holds at most this many colliders, 2D and 3D together: broad phases pair colliders
// that overlap, by the square of their number. Each physics layer registers it for its colliders
// under the one name "colliders", so that the two are counted together.
inline constexpr size_t kSceneColliderLimit = 4096;

}  // namespace kestrane
