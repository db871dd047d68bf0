#pragma once
// What a 3D contact looks like to the game: the record each party receives, the family of its
// kinds, and the interface components implement to hear about contacts of their object. 2D and
// 3D contacts never meet: they are kinds of different families, whose records share their
// shapes (contacts/contact_records.h).
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/contacts/contact_listeners.h"
#include "platform/contacts/contact_records.h"
#include "platform/engine/contact_family.h"
#include "platform/engine/describe.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace kestrane {

class Collider;
class Rigidbody;
class ContactListener3D;

// The machines' numbering of 3D collision kinds, in the order of the family's kinds
// (contact_records.h).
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

// The 3D family of contacts.
struct Contacts3D {
  using Collider = kestrane::Collider;
  using Body = Rigidbody;
  using Vector = Vector3;
  using Listener = ContactListener3D;
  static constexpr size_t kMaxContacts = 4;
};
// Every kind a 3D contact can be, and the record they all hand over.
using ContactKind3D = ContactKindOf<Contacts3D>;
template <>
struct EnumNames<ContactKind3D> : PhysicsContactKindNames {};
using ContactPoint = ContactPointOf<Vector3>;
using Collision = CollisionOf<Contacts3D>;
using Contact3D = ContactOf<Contacts3D>;
template <>
struct ContactFamily<ContactKind3D> {
  using Record = Contact3D;
  static constexpr const char* name = "3D";
};
inline Contact3D contactOf(Collider* trigger) { return {nullptr, trigger, nullptr}; }
inline Contact3D particleContact3DOf(GameObject* other) { return {nullptr, nullptr, other}; }
using ContactListeners3D = ContactListenersOf<Contacts3D>;

// The kinds the content's 3D contact settings name.
constexpr ContactKind3D contactKind(Collision3DType t) { return collisionKindOf<Contacts3D>(t); }
constexpr ContactKind3D contactKind(Trigger3DType t) { return triggerKindOf<Contacts3D>(t); }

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
  void OnContactKind(ContactKind3D k, const Contact3D& c);
};

}  // namespace kestrane
