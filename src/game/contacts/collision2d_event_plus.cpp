#include "game/contacts/collision2d_event_plus.h"

#include "platform/fsm/fsm.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/setup_check3d.h"

namespace kestrane {

KESTRANE_DESCRIBE(Collision2DEventPlus, Action) {
  return b.doc("Turns 3D collisions (or particle collisions) of the own object into an event when the other party passes the chosen tag and layer test, storing the other object and the speed.").runs("On a 3D collision (or particle collision) of the machine's own object, of the kind collision names, when the other party passes options. Writes storeCollideObject and storeForce, then sends sendEvent to eventTarget. 2D contacts never reach it.").base(FsmStateAction::Type())
      .field("collision", &Collision2DEventPlus::collision, "Which 3D contact counts: collision enter, stay, exit, or a particle collision.")
      .field("options", &Collision2DEventPlus::options, "The test on the other party: its tag, its layer, either, or both.")
      .field("collideTag", &Collision2DEventPlus::collideTag, "The tag compared exactly (an empty tag matches no object).")
      .field("collideLayer", &Collision2DEventPlus::collideLayer, "The layer number compared with the other party's.")
      .field("eventTarget", &Collision2DEventPlus::eventTarget, "The machines that receive sendEvent (default: the own machine).")
      .field("sendEvent", &Collision2DEventPlus::sendEvent, "Sent after each contact that passes.")
      .field("storeCollideObject", &Collision2DEventPlus::storeCollideObject, kFieldWritten, "Receives the other party's object.")
      .field("storeForce", &Collision2DEventPlus::storeForce, kFieldWritten, "Receives the contact's relative speed (0 for a particle collision); left alone when none.")
      .build();
}

void Collision2DEventPlus::Reset() {
  collision = Collision3DType::CollisionEnter;
  options = Options::ColliderOnly;
  collideTag = FsmString::none();
  collideLayer = FsmInt::none();
  eventTarget = {};
  sendEvent = {};
  storeCollideObject = FsmGameObject::none();
  storeForce = FsmFloat::none();
}

void Collision2DEventPlus::OnPreprocess() { fsm().handleContact(contactKind(collision)); }

// A particle collision reaches the object whose particles hit something: it needs no collider
// of its own, so the 3D set-up check would warn about sound content.
std::string Collision2DEventPlus::ErrorCheck() {
  if (collision == Collision3DType::ParticleCollision) return Owner() && Owner()->alive() ? std::string() : "Missing GameObject";
  return CheckPhysics3dSetup(Owner());
}

// ColliderOrLayer looks at the layer only when the tag does not match; ColliderAndLayer only
// when it does.
bool Collision2DEventPlus::passes(const GameObject& tested) const {
  switch (options) {
    case Options::ColliderOnly: return tagMatches(tested);
    case Options::LayerOnly: return tested.layer == collideLayer.value();
    case Options::ColliderOrLayer: return tagMatches(tested) || tested.layer == collideLayer.value();
    case Options::ColliderAndLayer: return tagMatches(tested) && tested.layer == collideLayer.value();
  }
  return false;
}

// Only 3D contacts: those of other families are not this action's.
void Collision2DEventPlus::DoContact(const ContactEvent& contact) {
  ContactKind3D k;
  const Contact3D* c = contact.as(k);
  if (!c) return;
  switch (k) {
    case ContactKind3D::CollisionEnter: CollisionEnter(*c->collision); break;
    case ContactKind3D::CollisionStay: CollisionStay(*c->collision); break;
    case ContactKind3D::CollisionExit: CollisionExit(*c->collision); break;
    case ContactKind3D::Particle: ParticleCollision(c->other); break;
    default: break;
  }
}

void Collision2DEventPlus::onCollision(Collision3DType kind, const Collision& c) {
  if (collision != kind) return;
  // A party destroyed earlier in this dispatch is absent: its contact no longer counts.
  if (!c.collider || !c.collider->alive() || !c.gameObject || !c.gameObject->alive()) return;
  if (!passes(c.collider->gameObject())) return;
  StoreCollisionInfo(c);
  SendEvent(eventTarget, sendEvent);
}

// The other object's tag and layer are read through its own 3D collider; an object without one
// does not count. The tag is then tested once more, so that for particles LayerOnly needs the
// tag as well and ColliderOrLayer comes down to the tag.
void Collision2DEventPlus::ParticleCollision(GameObject* other) {
  if (collision != Collision3DType::ParticleCollision || !other || !other->alive()) return;
  const Collider* collider = other->GetComponent<Collider>();
  if (!collider || !passes(collider->gameObject())) return;
  if (!tagMatches(*other)) return;
  storeCollideObject.setValue(other);
  storeForce.setValue(0);
  SendEvent(eventTarget, sendEvent);
}

void Collision2DEventPlus::StoreCollisionInfo(const Collision& c) {
  storeCollideObject.setValue(c.gameObject);
  if (!storeForce.IsNone()) storeForce.setValue(c.relativeVelocity.magnitude());
}

}  // namespace kestrane
