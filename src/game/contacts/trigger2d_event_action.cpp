/*
 * Contacts arrive at onContact, which hands each trigger contact to the handler for its kind. That
 * handler drops it unless the kind is the chosen one and the collider is still present. Enter and
 * exit also test the tag, then store the object before sending the event, so whatever reacts to
 * the event finds it stored.
 */
#include "game/contacts/trigger2d_event_action.h"

#include "platform/fsm/fsm.h"
#include "platform/fsm/tag_test.h"
#include "platform/physics2d/collider2d.h"

namespace kestrane {

// A collider destroyed earlier in this dispatch is absent: its contact no longer counts.
static bool present(const Collider2D* c) { return c && c->alive(); }

void Trigger2DEventAction::Reset() {
  gameObject = {};
  trigger = Trigger2DType::TriggerEnter2D;
  collideTag = std::string();
  sendEvent = {};
  storeCollider = FsmGameObject::none();
}

void Trigger2DEventAction::onContact(const ContactEvent& contact) {
  ContactKind2D kind;
  const Contact2D* c = contact.as(kind);
  // Null means the contact is not a 2D one, so kind must not be read.
  if (!c) return;
  switch (kind) {
    case ContactKind2D::TriggerEnter: TriggerEnter2D(c->collider); break;
    case ContactKind2D::TriggerStay: TriggerStay2D(c->collider); break;
    case ContactKind2D::TriggerExit: TriggerExit2D(c->collider); break;
    default: break;
  }
}

bool Trigger2DEventAction::tagged(const Collider2D& other) const { return TagTest(collideTag.value(), &other.gameObject()); }

void Trigger2DEventAction::TriggerEnter2D(Collider2D* other) {
  if (trigger != Trigger2DType::TriggerEnter2D || !present(other) || !tagged(*other)) return;
  StoreCollisionInfo(other);
  if (entered(*other)) SendEvent(sendEvent);
}

void Trigger2DEventAction::TriggerStay2D(Collider2D* other) {
  // No tag test here: stayed() gets untagged parties too and must test and store for itself.
  if (trigger != Trigger2DType::TriggerStay2D || !present(other)) return;
  stayed(*other);
}

void Trigger2DEventAction::TriggerExit2D(Collider2D* other) {
  if (trigger != Trigger2DType::TriggerExit2D || !present(other) || !tagged(*other)) return;
  StoreCollisionInfo(other);
  SendEvent(sendEvent);
}

// Dereferences other unchecked, so callers test present() first.
void Trigger2DEventAction::StoreCollisionInfo(Collider2D* other) { storeCollider.setValue(&other->gameObject()); }

}  // namespace kestrane
