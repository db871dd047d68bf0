#include "game/contacts/trigge_trigger2d_event_kkk.h"

#include "platform/fsm/fsm.h"
#include "platform/physics2d/collider2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(TriggeTrigger2dEventKKK, Action) {
  return b.doc("Turns 2D trigger contacts with tagged objects into an event, storing the other object.").base(FsmStateAction::Type())
      .field("gameObject", &TriggeTrigger2dEventKKK::gameObject)
      .field("trigger", &TriggeTrigger2dEventKKK::trigger)
      .field("collideTag", &TriggeTrigger2dEventKKK::collideTag)
      .field("sendEvent", &TriggeTrigger2dEventKKK::sendEvent)
      .field("storeCollider", &TriggeTrigger2dEventKKK::storeCollider)
      .build();
}

// Tells that a party without the tag is still inside; the tagged ones are only recorded.
void TriggeTrigger2dEventKKK::stayed(Collider2D& other) {
  if (tagged(other)) StoreCollisionInfo(&other);
  else SendEvent(sendEvent);
}

}  // namespace kestrane
