#pragma once
// Watches an int variable of another machine while its state is active and sends an event each
// frame the value differs from the last one seen: a score display follows the score's machine.
#include "platform/engine/handle.h"
#include "platform/fsm/action.h"

namespace kestrane {

class Fsm;

class GetFSMIntChangedKKK : public FsmStateAction {
  KESTRANE_TYPE(GetFSMIntChangedKKK)
 public:
  FsmOwnerDefault gameObject;
  FsmString fsmName;
  FsmString variableName;
  int integerPr = 0;  // working state: the value read last
  FsmEvent changedEvent;
  FsmInt storeResult;
  int previousValue = 0;  // working state: what the next read is compared with
  // Lookup cache, kept across entries.
  Ref<GameObject> goLastFrame;
  Ref<Fsm> fsm;

  GetFSMIntChangedKKK() { setPasses(kUpdatePass); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  // The watched machine, looked up again only when the object changes.
  Fsm* watched();
};

}  // namespace kestrane
