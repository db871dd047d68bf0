#pragma once
// What a 2D contact looks like to the game: the record each party receives, and the interface
// components implement to hear about contacts of their object.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/engine/contact_family.h"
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

// The 2D family of contacts: every kind a 2D contact can be, and the record they all hand over.
enum class ContactKind2D : uint8_t {
  CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit, Particle
};
template <>
struct EnumNames<ContactKind2D> {
  static constexpr std::array names{"CollisionEnter", "CollisionStay", "CollisionExit", "TriggerEnter",
                                    "TriggerStay", "TriggerExit", "Particle"};
};
// The collision record (collision kinds), the other collider (collision and trigger kinds) and
// the other object (collision kinds and particle collisions).
struct Contact2D {
  const Collision2D* collision = nullptr;
  Collider2D* collider = nullptr;
  GameObject* other = nullptr;
};
inline Contact2D contactOf(const Collision2D& c) { return {&c, c.collider, c.gameObject}; }
inline Contact2D contactOf(Collider2D* trigger) { return {nullptr, trigger, nullptr}; }
inline Contact2D particleContactOf(GameObject* other) { return {nullptr, nullptr, other}; }
template <>
struct ContactFamily<ContactKind2D> {
  using Record = Contact2D;
  static constexpr const char* name = "2D";
};

// The kinds the content's contact settings name.
constexpr ContactKind2D contactKind(Collision2DType t) {
  switch (t) {
    case Collision2DType::CollisionEnter2D: return ContactKind2D::CollisionEnter;
    case Collision2DType::CollisionStay2D: return ContactKind2D::CollisionStay;
    case Collision2DType::CollisionExit2D: return ContactKind2D::CollisionExit;
    case Collision2DType::ParticleCollision: return ContactKind2D::Particle;
  }
  return ContactKind2D::CollisionEnter;
}
constexpr ContactKind2D contactKind(Trigger2DType t) {
  switch (t) {
    case Trigger2DType::TriggerEnter2D: return ContactKind2D::TriggerEnter;
    case Trigger2DType::TriggerStay2D: return ContactKind2D::TriggerStay;
    case Trigger2DType::TriggerExit2D: return ContactKind2D::TriggerExit;
  }
  return ContactKind2D::TriggerEnter;
}

// Hands a 2D contact to a receiver of any family, as the physics layer does.
inline void reportContact(ContactReceiver& r, ContactKind2D k, const Contact2D& c) {
  r.OnContact(ContactEvent::of(k, c));
}

// Components that want their object's 2D contacts one hook per kind implement this; the physics
// layer calls the hooks after each step, never from inside the solver. Receivers of every
// family (machines, proxies) take the same contacts through OnContact.
class ContactListener2D : public ContactReceiver {
 public:
  // Kinds of 2D contact, one bit each (bit n for ContactKind2D n), for saying which ones a
  // listener acts on.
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

  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerStay2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}
  // Particle collisions: just the other object.
  virtual void OnParticleCollision(GameObject*) {}

  // A contact of any family: the 2D ones go to the hook of their kind.
  void OnContact(const ContactEvent& contact) final;
  void OnContact2D(ContactKind2D k, const Contact2D& c);

 protected:
  // For listeners whose hooks do nothing for some kinds: those contacts need no report.
  void setHeard(uint8_t kinds) { setHeardKinds(ContactKinds::inFamily<ContactKind2D>(kinds)); }
};

}  // namespace kestrane
