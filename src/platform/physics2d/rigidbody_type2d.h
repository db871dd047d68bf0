#pragma once
#include <array>

#include "platform/engine/describe.h"
#include "platform/physics2d/synced_field.h"

namespace kestrane {

// Dynamic bodies are moved by forces and contacts, kinematic ones only by their velocity or
// their transform, static ones only by their transform.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };
template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr std::array names{"Dynamic", "Kinematic", "Static"};
};

// A body's bodyType and isKinematic say one thing two ways: a write to either sets the other at
// once, so that a read (before the first step too) and the body built from them agree, and so
// that writing the value the other implies is never taken for no change. isKinematic true makes
// the body Kinematic; false makes a Kinematic body Dynamic and leaves another type as it is.
using BodyTypeField = PairedSynced<RigidbodyType2D, bool>;
using KinematicFlag = PairedSynced<bool, RigidbodyType2D>;
inline void follow(RigidbodyType2D type, Synced<bool>& kinematic) { kinematic = type == RigidbodyType2D::Kinematic; }
inline void follow(bool kinematic, Synced<RigidbodyType2D>& type) {
  if (kinematic) type = RigidbodyType2D::Kinematic;
  else if (type == RigidbodyType2D::Kinematic) type = RigidbodyType2D::Dynamic;
}

}  // namespace kestrane
