#pragma once
// Turns 2D trigger contacts of one kind into an event of the machine, filtered by the other
// party's tag, storing the object that carries the other collider. With the stay kind the test
// is turned round: a tagged party staying is only recorded, and an untagged one sends the event.
#include "game/contacts/trigger2d_event_action.h"

namespace kestrane {

class TriggeTrigger2dEventKKK : public Trigger2DEventAction {
  KESTRANE_TYPE(TriggeTrigger2dEventKKK)

 protected:
  void stayed(Collider2D& other) override;
};

}  // namespace kestrane
