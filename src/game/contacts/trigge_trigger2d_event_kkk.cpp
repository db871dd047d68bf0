#include "game/contacts/trigge_trigger2d_event_kkk.h"

#include "platform/fsm/fsm.h"
#include "platform/physics2d/collider2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(TriggeTrigger2dEventKKK, Action) {
  return b.doc("Turns 2D trigger contacts with tagged objects into an event, storing the other object.").runs("On a 2D trigger contact of the watched object, of the kind trigger names. Enter and exit: a party passing collideTag is stored in storeCollider and sendEvent is sent. Stay is turned round: a tagged party is only stored, an untagged one sends sendEvent.").base(FsmStateAction::Type())
      .field("gameObject", &TriggeTrigger2dEventKKK::gameObject, "The watched object: the machine's own (default), or the object a game-object variable holds, heard through its contact proxy.")
      .field("trigger", &TriggeTrigger2dEventKKK::trigger, "Which trigger contact counts: enter, stay or exit.")
      .field("collideTag", &TriggeTrigger2dEventKKK::collideTag, "The tag the other collider's object must carry (empty: any object).")
      .field("sendEvent", &TriggeTrigger2dEventKKK::sendEvent, "Sent on each contact that counts (on stay: by a party without the tag).")
      .field("storeCollider", &TriggeTrigger2dEventKKK::storeCollider, kFieldWritten, "Receives the object that carries the other collider.")
      .build();
}

// Tells that a party without the tag is still inside; the tagged ones are only recorded.
void TriggeTrigger2dEventKKK::stayed(Collider2D& other) {
  if (tagged(other)) StoreCollisionInfo(&other);
  else SendEvent(sendEvent);
}

}  // namespace kestrane
