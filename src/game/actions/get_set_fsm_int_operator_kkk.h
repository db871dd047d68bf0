#pragma once
// Reads an int variable of another machine on entry, combines it with an operand, stores the
// result and writes it back into that variable: one action adds to, takes from, scales, divides
// or clamps another machine's counter.
#include <array>

#include "platform/engine/handle.h"
#include "platform/fsm/action.h"

namespace kestrane {

class Fsm;

class GetSetFSMIntOperatorKKK : public FsmStateAction {
  KESTRANE_TYPE(GetSetFSMIntOperatorKKK)
 public:
  enum class Operation { Add, Subtract, Multiply, Divide, Min, Max };

  FsmOwnerDefault gameObject;
  FsmString fsmName;
  FsmString variableName;
  int integerPr = 0;  // working state: the value read, the first operand
  FsmInt integer;
  Operation operation = Operation::Add;
  FsmInt storeResult;
  // Lookup cache, kept across entries.
  Ref<GameObject> goLastFrame;
  Ref<Fsm> fsm;

  GetSetFSMIntOperatorKKK() { setPasses(0); }
  void Reset() override;
  void OnEnter() override;
  void DoIntOperator();

 private:
  std::string fsmNameLastFrame_;
  bool hasFsmNameLastFrame_ = false;
};

template <>
struct EnumNames<GetSetFSMIntOperatorKKK::Operation> {
  static constexpr std::array names{"Add", "Subtract", "Multiply", "Divide", "Min", "Max"};
};

// Two's complement arithmetic of the game's counters: every result wraps, none is undefined.
// False for a division by 0, which has no result.
bool intOperation(GetSetFSMIntOperatorKKK::Operation op, int a, int b, int& result);

}  // namespace kestrane
