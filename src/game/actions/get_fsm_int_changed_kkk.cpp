/*
 * Entry takes a reference value from the watched machine, and each update compares a fresh read
 * with it, so both depend on the same cached lookup. The action never finishes itself. While no
 * machine is found, the working values stay as they were, also from an earlier entry.
 */
#include "game/actions/get_fsm_int_changed_kkk.h"

#include "platform/fsm/fsm.h"

namespace kestrane {

KESTRANE_DESCRIBE(GetFSMIntChangedKKK, Action) {
  return b.doc("Every frame reads another machine's int variable and sends an event when it differs from the last value seen.")
      .base(FsmStateAction::Type())
      .field("gameObject", &GetFSMIntChangedKKK::gameObject)
      .field("fsmName", &GetFSMIntChangedKKK::fsmName)
      .field("variableName", &GetFSMIntChangedKKK::variableName)
      .field("integerPr", &GetFSMIntChangedKKK::integerPr, kFieldReadOnly)
      .field("changedEvent", &GetFSMIntChangedKKK::changedEvent)
      .field("storeResult", &GetFSMIntChangedKKK::storeResult)
      .field("previousValue", &GetFSMIntChangedKKK::previousValue, kFieldReadOnly)
      .field("goLastFrame", &GetFSMIntChangedKKK::goLastFrame, kFieldReadOnly)
      .field("fsm", &GetFSMIntChangedKKK::fsm, kFieldReadOnly)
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
  if (goLastFrame.get() != o) {
    // Set before the search, so a search without a result is not repeated for the same object
    // either.
    goLastFrame = o;
    fsm = Fsm::Find(o, fsmName.value());
  }
  return fsm.get();
}

// The value on entry is the reference: a change made before it is not reported.
void GetFSMIntChangedKKK::OnEnter() {
  Fsm* m = watched();
  if (!m) return;
  integerPr = previousValue = findIntVariable(m, variableName.value()).value();
}

void GetFSMIntChangedKKK::OnUpdate() {
  Fsm* m = watched();
  if (!m) return;
  const int v = findIntVariable(m, variableName.value()).value();
  integerPr = v;
  // With a reference of 5, reads of 5, 7, 7, 6 send two events, at the first 7 and at 6. The new
  // value is stored before the event goes out.
  if (v == previousValue) return;
  previousValue = v;
  storeResult.setValue(v);
  SendEvent(changedEvent);
}

}  // namespace kestrane
