#pragma once
// What a 3D contact looks like to the game: the record each party receives, and the interface
// components implement to hear about contacts of their object. 2D and 3D contacts never meet:
// a 2D listener hears nothing of these, and this interface hears nothing of Box2D's.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/engine/describe.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace kestrane {

class Collider;
class Rigidbody;

// The machines' numbering of 3D collision kinds.
enum class Collision3DType { CollisionEnter, CollisionStay, CollisionExit, ParticleCollision };
template <>
struct EnumNames<Collision3DType> {
  static constexpr std::array names{"CollisionEnter", "CollisionStay", "CollisionExit", "ParticleCollision"};
};

enum class Trigger3DType { TriggerEnter, TriggerStay, TriggerExit };
template <>
struct EnumNames<Trigger3DType> {
  static constexpr std::array names{"TriggerEnter", "TriggerStay", "TriggerExit"};
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // unit, from the other party towards the receiver
  float separation = 0;
};

// One collision as the receiving party sees it.
struct Collision {
  static constexpr size_t kMaxContacts = 4;
  Collider* collider = nullptr;       // the other party's collider
  Collider* otherCollider = nullptr;  // the receiver's own collider
  GameObject* gameObject = nullptr;   // the other party's body object, or its collider's object
  Rigidbody* rigidbody = nullptr;     // the other party's body, if any
  Vector3 relativeVelocity;           // other body's velocity minus the receiver's
  std::array<ContactPoint, kMaxContacts> contacts{};
  size_t contactCount = 0;
  const ContactPoint* contact(size_t i) const { return i < contactCount ? &contacts[i] : nullptr; }
};

// Components that want their object's 3D contacts implement this; the physics layer calls it
// after each step, never from inside Bullet.
class ContactListener3D {
 public:
  enum Heard : uint8_t {
    kCollisionEnter = 1 << 0,
    kCollisionStay = 1 << 1,
    kCollisionExit = 1 << 2,
    kTriggerEnter = 1 << 3,
    kTriggerStay = 1 << 4,
    kTriggerExit = 1 << 5,
    kParticleCollision = 1 << 6,
    kEveryContact = 0x7f,
  };
  // Whether the listener acts on any of these kinds; a contact that no listener of either party
  // acts on is not worked out into reports.
  bool hears3D(uint8_t kinds) const { return (heard3D_ & kinds) != 0; }
  uint8_t heardKinds3D() const { return heard3D_; }

  virtual ~ContactListener3D() = default;
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  // A particle of a particle system hit something: told to the object hit (other: the particle
  // system's object) and to the particle system's object (other: the object hit).
  virtual void OnParticleCollision3D(GameObject*) {}

 protected:
  void setHeard3D(uint8_t kinds) { heard3D_ = kinds; }

 private:
  uint8_t heard3D_ = kEveryContact;
};

}  // namespace kestrane
