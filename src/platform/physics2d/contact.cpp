/*
 * Passes a contact of any family to the hook of its 2D kind, ignoring those that as() does not
 * give as a 2D record.
 */
#include "platform/physics2d/contact.h"

namespace kestrane {

void ContactListener2D::OnContact(const ContactEvent& contact) {
  ContactKind2D k;
  if (const Contact2D* c = contact.as(k)) OnContactKind(k, *c);
}

void ContactListener2D::OnContactKind(ContactKind2D k, const Contact2D& c) {
  switch (k) {
    // Collision kinds need a record with `collision` set; contactOf() and particleContactOf()
    // leave it null.
    case ContactKind2D::CollisionEnter: OnCollisionEnter2D(*c.collision); break;
    case ContactKind2D::CollisionStay: OnCollisionStay2D(*c.collision); break;
    case ContactKind2D::CollisionExit: OnCollisionExit2D(*c.collision); break;
    case ContactKind2D::TriggerEnter: OnTriggerEnter2D(c.collider); break;
    case ContactKind2D::TriggerStay: OnTriggerStay2D(c.collider); break;
    case ContactKind2D::TriggerExit: OnTriggerExit2D(c.collider); break;
    case ContactKind2D::Particle: OnParticleCollision(c.other); break;
  }
}

}  // namespace kestrane
