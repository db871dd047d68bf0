/*
 * Sorts an incoming contact by family and kind and passes it to the matching 3D hook; contacts of
 * other families are dropped.
 */
#include "platform/physics3d/contact3d.h"

namespace kestrane {

void ContactListener3D::OnContact(const ContactEvent& contact) {
  ContactKind3D k;
  if (const Contact3D* c = contact.as(k)) OnContactKind(k, *c);
}

void ContactListener3D::OnContactKind(ContactKind3D k, const Contact3D& c) {
  // Collision kinds dereference c.collision, so it must be set; trigger and particle records leave
  // it null and hand over their own pointer.
  switch (k) {
    case ContactKind3D::CollisionEnter: OnCollisionEnter(*c.collision); break;
    case ContactKind3D::CollisionStay: OnCollisionStay(*c.collision); break;
    case ContactKind3D::CollisionExit: OnCollisionExit(*c.collision); break;
    case ContactKind3D::TriggerEnter: OnTriggerEnter(c.collider); break;
    case ContactKind3D::TriggerStay: OnTriggerStay(c.collider); break;
    case ContactKind3D::TriggerExit: OnTriggerExit(c.collider); break;
    case ContactKind3D::Particle: OnParticleCollision3D(c.other); break;
  }
}

}  // namespace kestrane
