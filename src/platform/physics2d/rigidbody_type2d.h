#pragma once
#include <array>

#include "platform/engine/describe.h"

namespace kestrane {

// Dynamic bodies are moved by forces and contacts, kinematic ones only by their velocity or
// their transform, static ones only by their transform.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };
template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr std::array names{"Dynamic", "Kinematic", "Static"};
};

}  // namespace kestrane
