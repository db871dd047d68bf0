#pragma once
// What a 2D contact looks like to the game: the record each party receives, and the interface
// components implement to hear about contacts of their object.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/engine/describe.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace kestrane {

class Collider2D;
class Rigidbody2D;

enum class Collision2DType { CollisionEnter2D, CollisionStay2D, CollisionExit2D, ParticleCollision };
template <>
struct EnumNames<Collision2DType> {
  static constexpr std::array names{"CollisionEnter2D", "CollisionStay2D", "CollisionExit2D", "ParticleCollision"};
};

enum class Trigger2DType { TriggerEnter2D, TriggerStay2D, TriggerExit2D };
template <>
struct EnumNames<Trigger2DType> {
  static constexpr std::array names{"TriggerEnter2D", "TriggerStay2D", "TriggerExit2D"};
};

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;  // unit, from the other party towards the receiver
  float separation = 0;
};

// One collision as the receiving party sees it.
struct Collision2D {
  static constexpr size_t kMaxContacts = 8;
  Collider2D* collider = nullptr;      // the other party's collider
  Collider2D* otherCollider = nullptr; // the receiver's own collider
  GameObject* gameObject = nullptr;    // the other party's body object, or its collider's object
  Rigidbody2D* rigidbody = nullptr;    // the other party's body, if any
  Vector2 relativeVelocity;            // other body's velocity minus the receiver's
  std::array<ContactPoint2D, kMaxContacts> contacts{};
  size_t contactCount = 0;
  const ContactPoint2D* contact(size_t i) const { return i < contactCount ? &contacts[i] : nullptr; }
};

// Components that want their object's contacts implement this; the physics layer calls it
// after each step, never from inside the solver.
class ContactListener2D {
 public:
  // Kinds of contact, one bit each, for saying which ones a listener acts on.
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
  // acts on is not worked out into reports at all. Every kind, unless the listener says less.
  bool hears(uint8_t kinds) const { return (heard_ & kinds) != 0; }
  uint8_t heardKinds() const { return heard_; }

  virtual ~ContactListener2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerStay2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}
  // Particle collisions: just the other object.
  virtual void OnParticleCollision(GameObject*) {}

 protected:
  // For listeners whose handlers do nothing for some kinds: those contacts need no report.
  void setHeard(uint8_t kinds) { heard_ = kinds; }

 private:
  uint8_t heard_ = kEveryContact;
};

}  // namespace kestrane
