#pragma once
#include <array>
#include <cstdint>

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
class KinematicFlag;

class BodyTypeField : public Synced<RigidbodyType2D> {
 public:
  BodyTypeField(SyncMark& m, KinematicFlag& flag, RigidbodyType2D v);
  BodyTypeField(const BodyTypeField&) = delete;
  BodyTypeField& operator=(const BodyTypeField&) = delete;
  BodyTypeField& operator=(RigidbodyType2D t);

 private:
  KinematicFlag& flag();
  int16_t toFlag_;  // from this field to the flag, both members of one body
};

class KinematicFlag : public Synced<bool> {
 public:
  KinematicFlag(SyncMark& m, BodyTypeField& type, bool v);
  KinematicFlag(const KinematicFlag&) = delete;
  KinematicFlag& operator=(const KinematicFlag&) = delete;
  KinematicFlag& operator=(bool kinematic);

 private:
  BodyTypeField& type();
  int16_t toType_;
};

inline BodyTypeField::BodyTypeField(SyncMark& m, KinematicFlag& flag, RigidbodyType2D v)
    : Synced(m, v),
      toFlag_(static_cast<int16_t>(reinterpret_cast<char*>(&flag) - reinterpret_cast<char*>(this))) {}
inline KinematicFlag& BodyTypeField::flag() { return *reinterpret_cast<KinematicFlag*>(reinterpret_cast<char*>(this) + toFlag_); }
inline BodyTypeField& BodyTypeField::operator=(RigidbodyType2D t) {
  Synced::operator=(t);
  flag().raw() = t == RigidbodyType2D::Kinematic;
  return *this;
}

inline KinematicFlag::KinematicFlag(SyncMark& m, BodyTypeField& type, bool v)
    : Synced(m, v),
      toType_(static_cast<int16_t>(reinterpret_cast<char*>(&type) - reinterpret_cast<char*>(this))) {}
inline BodyTypeField& KinematicFlag::type() { return *reinterpret_cast<BodyTypeField*>(reinterpret_cast<char*>(this) + toType_); }
inline KinematicFlag& KinematicFlag::operator=(bool kinematic) {
  Synced::operator=(kinematic);
  if (kinematic) type().Synced::operator=(RigidbodyType2D::Kinematic);
  else if (type() == RigidbodyType2D::Kinematic) type().Synced::operator=(RigidbodyType2D::Dynamic);
  return *this;
}

template <>
struct CodecFor<BodyTypeField> {
  static const FieldCodec& get() {
    static const SyncedCodec<RigidbodyType2D, BodyTypeField> c;
    return c;
  }
};
template <>
struct CodecFor<KinematicFlag> {
  static const FieldCodec& get() {
    static const SyncedCodec<bool, KinematicFlag> c;
    return c;
  }
};

}  // namespace kestrane
