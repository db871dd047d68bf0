#pragma once
// What a physics contact looks like to the game, for every family of physics contacts (2D, 3D):
// its kinds, the record of a collision as the receiving party sees it, and the record every kind
// hands over. A family names its own types with these (physics2d/contact.h, physics3d/contact3d.h)
// from a small description of itself:
//
//   struct Contacts2D {
//     using Collider = Collider2D;          // the family's collider, body and vector
//     using Body = Rigidbody2D;
//     using Vector = Vector2;
//     using Listener = ContactListener2D;   // its listener with one hook per kind
//     static constexpr size_t kMaxContacts = 8;  // points a collision record holds
//   };
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/engine/contact_family.h"
#include "platform/engine/game_object.h"

namespace kestrane {

// The kinds of contact of a physics family, in one order for every family. Each family's kinds
// are an enumeration of their own (2D and 3D contacts never meet).
template <class F>
struct PhysicsContactKinds {
  enum class Kind : uint8_t { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit, Particle };
};
template <class F>
using ContactKindOf = typename PhysicsContactKinds<F>::Kind;
// A family's EnumNames derive from this.
struct PhysicsContactKindNames {
  static constexpr std::array names{"CollisionEnter", "CollisionStay", "CollisionExit", "TriggerEnter",
                                    "TriggerStay", "TriggerExit", "Particle"};
};

// The kinds content's contact settings name, for settings that list collisions as enter, stay,
// exit, particle and triggers as enter, stay, exit.
template <class F, class Setting>
constexpr ContactKindOf<F> collisionKindOf(Setting s) {
  using K = ContactKindOf<F>;
  constexpr K kinds[] = {K::CollisionEnter, K::CollisionStay, K::CollisionExit, K::Particle};
  const auto i = static_cast<size_t>(s);
  return i < std::size(kinds) ? kinds[i] : K::CollisionEnter;
}
template <class F, class Setting>
constexpr ContactKindOf<F> triggerKindOf(Setting s) {
  using K = ContactKindOf<F>;
  constexpr K kinds[] = {K::TriggerEnter, K::TriggerStay, K::TriggerExit};
  const auto i = static_cast<size_t>(s);
  return i < std::size(kinds) ? kinds[i] : K::TriggerEnter;
}

template <class Vector>
struct ContactPointOf {
  Vector point;
  Vector normal;  // unit, from the other party towards the receiver
  float separation = 0;
};

// One collision as the receiving party sees it.
template <class F>
struct CollisionOf {
  static constexpr size_t kMaxContacts = F::kMaxContacts;
  using Point = ContactPointOf<typename F::Vector>;
  typename F::Collider* collider = nullptr;       // the other party's collider
  typename F::Collider* otherCollider = nullptr;  // the receiver's own collider
  GameObject* gameObject = nullptr;               // the other party's body object, or its collider's object
  typename F::Body* rigidbody = nullptr;          // the other party's body, if any
  typename F::Vector relativeVelocity;            // other body's velocity minus the receiver's
  std::array<Point, kMaxContacts> contacts{};
  size_t contactCount = 0;
  const Point* contact(size_t i) const { return i < contactCount ? &contacts[i] : nullptr; }
};

// What every kind of a family hands over: the collision record (collision kinds), the other
// collider (collision and trigger kinds) and the other object (collision kinds and particle
// collisions).
template <class F>
struct ContactOf {
  const CollisionOf<F>* collision = nullptr;
  typename F::Collider* collider = nullptr;
  GameObject* other = nullptr;
};
template <class F>
ContactOf<F> contactOf(const CollisionOf<F>& c) {
  return {&c, c.collider, c.gameObject};
}

// Hands a contact to a receiver of any family, as the physics layer does.
template <class F>
void reportContact(ContactReceiver& r, ContactKindOf<F> k, const ContactOf<F>& c) {
  r.OnContact(ContactEvent::of(k, c));
}

}  // namespace kestrane
