/*
 * Watches an int variable of another machine by polling. Entry takes the current value as
 * reference; each update compares a new read with it and, on a difference, moves the reference,
 * stores the value and sends the event. Both get the machine through one lookup, cached together
 * with the object it was made on.
 */
#include "game/actions/get_fsm_int_changed_kkk.h"

#include "platform/fsm/fsm.h"

namespace kestrane {

KESTRANE_DESCRIBE(GetFSMIntChangedKKK, Action) {
  return b.doc("Every frame reads another machine's int variable and sends an event when it differs from the last value seen.").runs("On enter it reads the watched value as the reference; every frame after, when the value differs from the last one seen it writes storeResult and sends changedEvent.")
      .base(FsmStateAction::Type())
      .field("gameObject", &GetFSMIntChangedKKK::gameObject, "The object that carries the watched machine (default: the own object).")
      .field("fsmName", &GetFSMIntChangedKKK::fsmName, "Name of the watched machine on that object (looked up again only when the object changes).")
      .field("variableName", &GetFSMIntChangedKKK::variableName, "Name of the watched int variable.")
      .field("integerPr", &GetFSMIntChangedKKK::integerPr, kFieldReadOnly, "Working state: the value read last.")
      .field("changedEvent", &GetFSMIntChangedKKK::changedEvent, "Sent every frame the value differs from the last one seen.")
      .field("storeResult", &GetFSMIntChangedKKK::storeResult, kFieldWritten, "Receives the new value when it changes.")
      .field("previousValue", &GetFSMIntChangedKKK::previousValue, kFieldReadOnly, "Working state: the value the next read is compared with.")
      .field("goLastFrame", &GetFSMIntChangedKKK::goLastFrame, kFieldReadOnly, "Working state: the object the machine was looked up on.")
      .field("fsm", &GetFSMIntChangedKKK::fsm, kFieldReadOnly, "Working state: the watched machine.")
      .build();
}

void GetFSMIntChangedKKK::Reset() {
  changedEvent = {};
  storeResult = {};
}

// A change of `fsmName` alone goes unnoticed while the object stays the same.
Fsm* GetFSMIntChangedKKK::watched() {
  GameObject* o = resolve(gameObject);
  if (!o) return nullptr;
  // The lookup by name is made only when the target object is another one than last time. The
  // result may be null, which both callers test.
  if (goLastFrame.get() != o) {
    goLastFrame = o;
    fsm = Fsm::Find(o, fsmName.value());
  }
  return fsm.get();
}

// The value on entry is the reference: a change made before it is not reported.
void GetFSMIntChangedKKK::OnEnter() {
  Fsm* m = watched();
  if (!m) return;
  // Both fields get the same value, so a first update without a change sends nothing.
  integerPr = previousValue = findIntVariable(m, variableName.value()).value();
}

void GetFSMIntChangedKKK::OnUpdate() {
  Fsm* m = watched();
  if (!m) return;
  const int v = findIntVariable(m, variableName.value()).value();
  integerPr = v;
  // Compared with the last value seen, not the one on entry: 3 on entry, then 5, 5, 3 sends the
  // event twice.
  if (v == previousValue) return;
  // The reference and the stored result are written before the event goes out, so whatever reacts
  // to it finds the new value.
  previousValue = v;
  storeResult.setValue(v);
  SendEvent(changedEvent);
}

}  // namespace kestrane
