#pragma once
// What a 2D contact looks like to the game: the record each party receives, the family of its
// kinds, and the interface components implement to hear about contacts of their object. The
// records' shapes are shared with every physics family (contacts/contact_records.h).
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/contacts/contact_listeners.h"
#include "platform/contacts/contact_records.h"
#include "platform/engine/contact_family.h"
#include "platform/engine/describe.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace kestrane {

class Collider2D;
class Rigidbody2D;
class ContactListener2D;

// The content's contact settings, in the order of the family's kinds (contact_records.h).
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

// The 2D family of contacts.
struct Contacts2D {
  using Collider = Collider2D;
  using Body = Rigidbody2D;
  using Vector = Vector2;
  using Listener = ContactListener2D;
  static constexpr size_t kMaxContacts = 8;
};
// Every kind a 2D contact can be, and the record they all hand over.
using ContactKind2D = ContactKindOf<Contacts2D>;
template <>
struct EnumNames<ContactKind2D> : PhysicsContactKindNames {};
using ContactPoint2D = ContactPointOf<Vector2>;
using Collision2D = CollisionOf<Contacts2D>;
using Contact2D = ContactOf<Contacts2D>;
template <>
struct ContactFamily<ContactKind2D> {
  using Record = Contact2D;
  static constexpr const char* name = "2D";
};
inline Contact2D contactOf(Collider2D* trigger) { return {nullptr, trigger, nullptr}; }
inline Contact2D particleContactOf(GameObject* other) { return {nullptr, nullptr, other}; }
using ContactListeners = ContactListenersOf<Contacts2D>;

// The kinds the content's contact settings name.
constexpr ContactKind2D contactKind(Collision2DType t) { return collisionKindOf<Contacts2D>(t); }
constexpr ContactKind2D contactKind(Trigger2DType t) { return triggerKindOf<Contacts2D>(t); }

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
  void OnContactKind(ContactKind2D k, const Contact2D& c);

 protected:
  // For listeners whose hooks do nothing for some kinds: those contacts need no report.
  void setHeard(uint8_t kinds) { setHeardKinds(ContactKinds::inFamily<ContactKind2D>(kinds)); }
};

}  // namespace kestrane
