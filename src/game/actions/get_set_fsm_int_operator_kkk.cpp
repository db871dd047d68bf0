/*
 * Changes an int variable that belongs to another state machine in a single step on entry. OnEnter
 * finds the machine and copies its variable into integerPr, then DoIntOperator combines that copy
 * with the operand through intOperation, stores the result and writes it back. The read has to
 * come first, because DoIntOperator takes its first operand from integerPr and not from the
 * machine. goLastFrame and fsm hold the last lookup and are shared by both methods.
 */
#include "game/actions/get_set_fsm_int_operator_kkk.h"

#include <climits>
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

KESTRANE_DESCRIBE(GetSetFSMIntOperatorKKK, Action) {
  return b.doc("On entry reads another machine's int variable, combines it with an operand, stores the result and writes it back.").runs("Once on enter, then it finishes. Writes storeResult and the other machine's int variable (both left alone on a division by 0, with a warning).")
      .base(FsmStateAction::Type())
      .field("gameObject", &GetSetFSMIntOperatorKKK::gameObject, "The object that carries the other machine (default: the own object).")
      .field("fsmName", &GetSetFSMIntOperatorKKK::fsmName, "Name of the other machine on that object.")
      .field("variableName", &GetSetFSMIntOperatorKKK::variableName, "Name of its int variable, read as the first operand and written with the result.")
      .field("integerPr", &GetSetFSMIntOperatorKKK::integerPr, kFieldReadOnly, "Working state: the value read, the first operand.")
      .field("integer", &GetSetFSMIntOperatorKKK::integer, "The second operand.")
      .field("operation", &GetSetFSMIntOperatorKKK::operation, "How the two combine: Add, Subtract, Multiply, Divide (by 0: nothing changes), Min or Max; results wrap like 32-bit ints.")
      .field("storeResult", &GetSetFSMIntOperatorKKK::storeResult, kFieldWritten, "Receives the result (also written back to the other machine's variable).")
      .field("goLastFrame", &GetSetFSMIntOperatorKKK::goLastFrame, kFieldReadOnly, "Working state: the object the machine was looked up on.")
      .field("fsm", &GetSetFSMIntOperatorKKK::fsm, kFieldReadOnly, "Working state: the other machine.")
      .build();
}

bool intOperation(GetSetFSMIntOperatorKKK::Operation op, int a, int b, int& result) {
  using Op = GetSetFSMIntOperatorKKK::Operation;
  // Signed overflow is undefined in C++, while unsigned arithmetic wraps modulo 2^32, so sums,
  // differences and products are formed on these copies. 2147483647 + 1 comes out as -2147483648.
  const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
  switch (op) {
    case Op::Add: result = static_cast<int>(ua + ub); return true;
    case Op::Subtract: result = static_cast<int>(ua - ub); return true;
    case Op::Multiply: result = static_cast<int>(ua * ub); return true;
    case Op::Divide:
      // Tested before the division, and result is left unwritten.
      if (b == 0) return false;
      // INT_MIN / -1 would be 2147483648, one past the int range, so the wrapped value is given
      // without dividing. Other quotients truncate toward zero: -7 / 2 gives -3.
      result = a == INT_MIN && b == -1 ? INT_MIN : a / b;
      return true;
    case Op::Min: result = a < b ? a : b; return true;
    case Op::Max: result = a > b ? a : b; return true;
  }
  return false;
}

void GetSetFSMIntOperatorKKK::Reset() {
  gameObject = {};
  fsmName = std::string();
  integer = {};
  operation = Operation::Add;
  storeResult = {};
}

void GetSetFSMIntOperatorKKK::OnEnter() {
  GameObject* o = resolve(gameObject);
  if (!o) return;
  if (goLastFrame.get() != o) {
    goLastFrame = o;
    fsm = Fsm::Find(o, fsmName.value());
  }
  Fsm* target = fsm.get();
  if (!target) return;
  integerPr = findIntVariable(target, variableName.value()).value();
  DoIntOperator();
  Finish();
}

void GetSetFSMIntOperatorKKK::DoIntOperator() {
  int result = 0;
  if (!intOperation(operation, integerPr, integer.value(), result)) {
    // Nothing to store: the counter and the result keep their values.
    engine().log.warning("GetSetFSMIntOperatorKKK in " + FsmStateAction::fsm().path() + ", state " + state().name +
                         ": Divide by 0 leaves " + variableName.value() + " as it is");
    return;
  }
  storeResult.setValue(result);
  GameObject* o = resolve(gameObject);
  if (!o) return;
  // The flag starts false, so the first run looks the machine up here even if OnEnter has just
  // done so. It also tells "no name stored yet" from a stored name that equals the string's
  // initial value.
  if (goLastFrame.get() != o || !hasFsmNameLastFrame_ || fsmName.value() != fsmNameLastFrame_) {
    goLastFrame = o;
    fsmNameLastFrame_ = fsmName.value();
    hasFsmNameLastFrame_ = true;
    fsm = Fsm::Find(o, fsmName.value());
  }
  // The value written back is read from storeResult, so both variables end up with the same
  // number.
  if (Fsm* target = fsm.get()) findIntVariable(target, variableName.value()).setValue(storeResult.value());
}

}  // namespace kestrane
