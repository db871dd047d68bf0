#pragma once
// A contact proxy lives on a watched object and hands that object's contacts of one kind to the
// actions of other machines that registered with it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/fsm/fsm.h"
#include "platform/physics2d/contact.h"

namespace kestrane {

// One contact as a proxy passes it on: the collision record (collision kinds), the other
// collider (trigger kinds) or the other object (particle collisions).
struct ContactInfo {
  ContactKind2D kind;
  const Collision2D* collision = nullptr;
  Collider2D* collider = nullptr;
  GameObject* other = nullptr;
};

using ContactHandler = void (*)(FsmStateAction* action, const ContactInfo& contact);

class ContactProxy2D : public Component, public ContactListener2D {
  KESTRANE_TYPE(ContactProxy2D)
 public:
  ContactKind2D kind = ContactKind2D::CollisionEnter;

  // The proxy of that kind on the object: the one there, or a new one.
  static ContactProxy2D* GetOrAdd(GameObject* o, ContactKind2D kind);

  // Appends the pair.
  void AddCallback(FsmStateAction* action, ContactHandler handler);
  // Removes the most recently added equal pair; nothing when there is none.
  void RemoveCallback(FsmStateAction* action, ContactHandler handler);
  size_t callbackCount() const { return callbacks_.size(); }

  void OnCollisionEnter2D(const Collision2D& c) override { collision(ContactKind2D::CollisionEnter, c); }
  void OnCollisionStay2D(const Collision2D& c) override { collision(ContactKind2D::CollisionStay, c); }
  void OnCollisionExit2D(const Collision2D& c) override { collision(ContactKind2D::CollisionExit, c); }
  void OnTriggerEnter2D(Collider2D* c) override { trigger(ContactKind2D::TriggerEnter, c); }
  void OnTriggerStay2D(Collider2D* c) override { trigger(ContactKind2D::TriggerStay, c); }
  void OnTriggerExit2D(Collider2D* c) override { trigger(ContactKind2D::TriggerExit, c); }
  void OnParticleCollision(GameObject* o) override;

 private:
  struct Callback {
    FsmStateAction* action;
    Ref<Fsm> machine;  // the action lives as long as its machine
    ContactHandler handler;
  };
  void collision(ContactKind2D k, const Collision2D& c);
  void trigger(ContactKind2D k, Collider2D* c);
  void dispatch(const ContactInfo& info);
  std::vector<Callback> callbacks_;
  std::vector<Callback> calling_;  // the list as it was when the contact arrived
  bool dispatching_ = false;
};

template <>
struct EnumNames<ContactKind2D> {
  static constexpr std::array names{"CollisionEnter", "CollisionStay", "CollisionExit", "Particle",
                                    "TriggerEnter", "TriggerStay", "TriggerExit"};
};

}  // namespace kestrane
