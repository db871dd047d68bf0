#pragma once
// What a 3D contact looks like to the game: the record each party receives, its family of kinds,
// and the interface components implement to hear about contacts of their object. 2D and 3D
// contacts never meet: they are kinds of different families.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/engine/contact_family.h"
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

// The 3D family of contacts: every kind a 3D contact can be, and the record they all hand over.
enum class ContactKind3D : uint8_t {
  CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit, Particle
};
template <>
struct EnumNames<ContactKind3D> {
  static constexpr std::array names{"CollisionEnter", "CollisionStay", "CollisionExit", "TriggerEnter",
                                    "TriggerStay", "TriggerExit", "Particle"};
};
// The collision record (collision kinds), the other collider (collision and trigger kinds) and
// the other object (collision kinds and particle collisions).
struct Contact3D {
  const Collision* collision = nullptr;
  Collider* collider = nullptr;
  GameObject* other = nullptr;
};
inline Contact3D contactOf(const Collision& c) { return {&c, c.collider, c.gameObject}; }
inline Contact3D contactOf(Collider* trigger) { return {nullptr, trigger, nullptr}; }
inline Contact3D particleContact3DOf(GameObject* other) { return {nullptr, nullptr, other}; }
template <>
struct ContactFamily<ContactKind3D> {
  using Record = Contact3D;
  static constexpr const char* name = "3D";
};

// The kinds the content's 3D contact settings name.
constexpr ContactKind3D contactKind(Collision3DType t) {
  switch (t) {
    case Collision3DType::CollisionEnter: return ContactKind3D::CollisionEnter;
    case Collision3DType::CollisionStay: return ContactKind3D::CollisionStay;
    case Collision3DType::CollisionExit: return ContactKind3D::CollisionExit;
    case Collision3DType::ParticleCollision: return ContactKind3D::Particle;
  }
  return ContactKind3D::CollisionEnter;
}
constexpr ContactKind3D contactKind(Trigger3DType t) {
  switch (t) {
    case Trigger3DType::TriggerEnter: return ContactKind3D::TriggerEnter;
    case Trigger3DType::TriggerStay: return ContactKind3D::TriggerStay;
    case Trigger3DType::TriggerExit: return ContactKind3D::TriggerExit;
  }
  return ContactKind3D::TriggerEnter;
}

// Components that want their object's 3D contacts one hook per kind implement this; the physics
// layer calls the hooks after each step, never from inside Bullet. Receivers of every family
// (machines, proxies) take the same contacts through OnContact.
class ContactListener3D : public ContactReceiver {
 public:
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  // A particle of a particle system hit something: told to the object hit (other: the particle
  // system's object) and to the particle system's object (other: the object hit).
  virtual void OnParticleCollision3D(GameObject*) {}

  // A contact of any family: the 3D ones go to the hook of their kind.
  void OnContact(const ContactEvent& contact) final;
  void OnContact3D(ContactKind3D k, const Contact3D& c);
};

}  // namespace kestrane
