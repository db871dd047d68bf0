/*
 * One entry runs the whole cycle: find the machine, read the variable into integerPr, compute,
 * store, then write back. The arithmetic sits in a free function that reports failure instead of
 * storing. Reading and writing each check the lookup cache, which they share. Without an object or
 * a machine, OnEnter returns before Finish().
 */
#include "game/actions/get_set_fsm_int_operator_kkk.h"

#include <climits>
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

KESTRANE_DESCRIBE(GetSetFSMIntOperatorKKK, Action) {
  return b.doc("On entry reads another machine's int variable, combines it with an operand, stores the result and writes it back.")
      .base(FsmStateAction::Type())
      .field("gameObject", &GetSetFSMIntOperatorKKK::gameObject)
      .field("fsmName", &GetSetFSMIntOperatorKKK::fsmName)
      .field("variableName", &GetSetFSMIntOperatorKKK::variableName)
      .field("integerPr", &GetSetFSMIntOperatorKKK::integerPr, kFieldReadOnly)
      .field("integer", &GetSetFSMIntOperatorKKK::integer)
      .field("operation", &GetSetFSMIntOperatorKKK::operation)
      .field("storeResult", &GetSetFSMIntOperatorKKK::storeResult)
      .field("goLastFrame", &GetSetFSMIntOperatorKKK::goLastFrame, kFieldReadOnly)
      .field("fsm", &GetSetFSMIntOperatorKKK::fsm, kFieldReadOnly)
      .build();
}

bool intOperation(GetSetFSMIntOperatorKKK::Operation op, int a, int b, int& result) {
  using Op = GetSetFSMIntOperatorKKK::Operation;
  // Signed overflow is undefined in C++, unsigned arithmetic wraps. INT_MAX + 1 is computed as
  // 0x7FFFFFFF + 1 = 0x80000000 and comes back as INT_MIN.
  const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
  switch (op) {
    case Op::Add: result = static_cast<int>(ua + ub); return true;
    case Op::Subtract: result = static_cast<int>(ua - ub); return true;
    case Op::Multiply: result = static_cast<int>(ua * ub); return true;
    case Op::Divide:
      if (b == 0) return false;
      // The quotient of INT_MIN and -1 is 2147483648, one more than an int can hold, so the
      // wrapped result is given directly. Other quotients drop the fraction towards zero: -7 / 2
      // is -3.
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
  // A division by 0 only returns from this call, so the action finishes in that case too.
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
  // The flag makes the first call search whatever the name is. Later calls search again only when
  // the object or the name has changed.
  if (goLastFrame.get() != o || !hasFsmNameLastFrame_ || fsmName.value() != fsmNameLastFrame_) {
    goLastFrame = o;
    fsmNameLastFrame_ = fsmName.value();
    hasFsmNameLastFrame_ = true;
    fsm = Fsm::Find(o, fsmName.value());
  }
  // The value written back is read from storeResult, so the store above has to come first.
  if (Fsm* target = fsm.get()) findIntVariable(target, variableName.value()).setValue(storeResult.value());
}

}  // namespace kestrane
