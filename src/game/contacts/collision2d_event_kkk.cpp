#include "game/contacts/collision2d_event_kkk.h"

#include "platform/engine/math.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/tag_test.h"
#include "platform/physics2d/collider2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(Collision2dEventkkk, Action) {
  return b.doc("Turns 2D collisions with tagged objects into an event, storing the other object, the speed and the bounce vectors.").runs("On a 2D collision of the watched object, of the kind collision names, with a collider whose object passes collideTag. Writes storeCollider and storeForce; on enter and stay also force and otherBallForce (only when the contact has a point); then sends sendEvent.").base(FsmStateAction::Type())
      .field("gameObject", &Collision2dEventkkk::gameObject, "The watched object: the machine's own (default), or the object a game-object variable holds, heard through its contact proxy.")
      .field("collision", &Collision2dEventkkk::collision, "Which contact counts: collision enter, stay, exit, or a particle collision.")
      .field("collideTag", &Collision2dEventkkk::collideTag, "Only contacts with a collider of this tag count (empty: any).")
      .field("sendEvent", &Collision2dEventkkk::sendEvent, "Sent after each contact that counts (enter and stay: only when the contact has a point).")
      .field("storeCollider", &Collision2dEventkkk::storeCollider, kFieldWritten, "Receives the other party's object (of its body, or of its collider when it has none).")
      .field("storeForce", &Collision2dEventkkk::storeForce, kFieldWritten, "Receives the contact's relative speed (0 for a particle collision).")
      .field("VelocityFsm", &Collision2dEventkkk::VelocityFsm, "The velocity reflected off the first contact normal.")
      .field("force", &Collision2dEventkkk::force, kFieldWritten, "VelocityFsm reflected off the contact normal, at VelocityFsm's speed (enter and stay).")
      .field("otherBallForce", &Collision2dEventkkk::otherBallForce, kFieldWritten, "The reversed contact normal times VelocityFsm's speed: a push for the other party (enter and stay).")
      .build();
}

void Collision2dEventkkk::Reset() {
  collision = Collision2DType::CollisionEnter2D;
  collideTag = std::string();
  sendEvent = {};
  storeCollider = FsmGameObject::none();
  storeForce = FsmFloat::none();
}

void Collision2dEventkkk::onContact(const ContactEvent& contact) {
  ContactKind2D kind;
  const Contact2D* c = contact.as(kind);
  if (!c) return;
  switch (kind) {
    case ContactKind2D::CollisionEnter: CollisionEnter2D(*c->collision); break;
    case ContactKind2D::CollisionStay: CollisionStay2D(*c->collision); break;
    case ContactKind2D::CollisionExit: CollisionExit2D(*c->collision); break;
    case ContactKind2D::Particle: ParticleCollision(c->other); break;
    default: break;
  }
}

// Every kind tests the other collider's object against the tag first: a tag typed in (not a
// variable, which may change) is the only party the machine needs to hear from for this action.
const std::string* Collision2dEventkkk::listenedTag() const {
  if (collideTag.UsesVariable() || collideTag.value().empty()) return nullptr;
  return &collideTag.value();
}

// A party destroyed earlier in this dispatch is absent: its contact no longer counts.
bool Collision2dEventkkk::counts(const Collision2D& c) const {
  if (!c.collider || !c.collider->alive() || !c.gameObject || !c.gameObject->alive()) return false;
  return TagTest(collideTag.value(), &c.collider->gameObject());
}

void Collision2dEventkkk::CollisionEnter2D(const Collision2D& c) {
  if (collision != Collision2DType::CollisionEnter2D || !counts(c)) return;
  StoreCollisionInfo(c);
  if (bounce(c)) SendEvent(sendEvent);
}

void Collision2dEventkkk::CollisionStay2D(const Collision2D& c) {
  if (collision != Collision2DType::CollisionStay2D || !counts(c)) return;
  StoreCollisionInfo(c);
  if (bounce(c)) SendEvent(sendEvent);
}

void Collision2dEventkkk::CollisionExit2D(const Collision2D& c) {
  if (collision != Collision2DType::CollisionExit2D || !counts(c)) return;
  StoreCollisionInfo(c);
  SendEvent(sendEvent);
}

void Collision2dEventkkk::ParticleCollision(GameObject* other) {
  if (collision != Collision2DType::ParticleCollision || !other || !other->alive()) return;
  if (!TagTest(collideTag.value(), other)) return;
  storeCollider.setValue(other);
  storeForce.setValue(0);
  SendEvent(sendEvent);
}

void Collision2dEventkkk::StoreCollisionInfo(const Collision2D& c) {
  storeCollider.setValue(c.gameObject);
  storeForce.setValue(c.relativeVelocity.magnitude());
}

// The velocity is read at each use, so that with `force` and `VelocityFsm` naming one variable
// the push takes the length of the velocity just written.
bool Collision2dEventkkk::bounce(const Collision2D& c) {
  const ContactPoint2D* first = c.contact(0);
  // Without a point there is no normal to bounce off: the bounce vectors keep their values and
  // no event announces new ones.
  if (!first) return false;
  Vector3 n{first->normal.x, first->normal.y, 0};
  Vector3 r = Vector3::Reflect(VelocityFsm.value(), n);
  force.setValue(r.normalized() * VelocityFsm.value().magnitude());
  float speed = VelocityFsm.value().magnitude();
  otherBallForce.setValue(Vector3{-n.x * speed, -n.y * speed, 0});
  return true;
}

}  // namespace kestrane
