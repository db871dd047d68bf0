/*
 * Describes the actions that set, compare and add variables to the loader, and holds the work of
 * those that are not templates. The set and compare actions inherit their fields and DoWork from
 * templates in the header, so only their descriptions stand here. The add actions read a variable,
 * add and write it back, so a repeated run accumulates. IntAdd can run from the action or from its
 * record, and both ways lead to one shared function.
 */
#include "platform/fsm/actions/variable_actions.h"

#include "platform/engine/time.h"
#include "platform/fsm/pass_rows.h"

namespace kestrane {

// Fits a class that has variable, value and everyFrame, inherited or its own. The set actions
// share these names through SetValueAction, so one description serves each of their value types.
#define KESTRANE_DESCRIBE_SET_VALUE(Name, Doc)                   \
  KESTRANE_DESCRIBE(Name, Action) {                         \
    return b.doc(Doc).runs("On enter, and every frame with everyFrame. Writes variable.").resultsOnly().base(FsmStateAction::Type())                   \
        .field("variable", &Name::variable, kFieldWritten, "Receives the value.")                 \
        .field("value", &Name::value, "The value copied.")                       \
        .field("everyFrame", &Name::everyFrame, "On: repeat every frame; off: once on enter.")             \
        .build();                                           \
  }
KESTRANE_DESCRIBE_SET_VALUE(SetFloatValue, "Copies a float into a float variable, once or every frame.")
KESTRANE_DESCRIBE_SET_VALUE(SetIntValue, "Copies an int into an int variable, once or every frame.")
KESTRANE_DESCRIBE_SET_VALUE(SetBoolValue, "Copies a bool into a bool variable, once or every frame.")
KESTRANE_DESCRIBE_SET_VALUE(SetStringValue, "Copies a string into a string variable, once or every frame.")
KESTRANE_DESCRIBE_SET_VALUE(SetVector2Value, "Copies a vector2 into a vector2 variable, once or every frame.")
KESTRANE_DESCRIBE_SET_VALUE(SetVector3Value, "Copies a vector3 into a vector3 variable, once or every frame.")

#define KESTRANE_DESCRIBE_COMPARE(Name, Doc)                     \
  KESTRANE_DESCRIBE(Name, Action) {                         \
    return b.doc(Doc).runs("On enter, and every frame with everyFrame. Sends one of equal, lessThan, greaterThan.").base(FsmStateAction::Type())                   \
        .field("a", &Name::a, "The first number.")                               \
        .field("b", &Name::b, "The second number.")                               \
        .field("equal", &Name::equal, "Sent when a equals b.")                       \
        .field("lessThan", &Name::lessThan, "Sent when a is less than b.")                 \
        .field("greaterThan", &Name::greaterThan, "Sent when a is greater than b.")           \
        .field("everyFrame", &Name::everyFrame, "On: repeat every frame; off: once on enter.")             \
        .build();                                           \
  }
KESTRANE_DESCRIBE_COMPARE(IntCompare, "Compares two ints and sends the event of the outcome: equal, less than or greater than.")
KESTRANE_DESCRIBE_COMPARE(FloatCompare, "Compares two floats and sends the event of the outcome: equal, less than or greater than.")

KESTRANE_DESCRIBE(BoolTest, Action) {
  return b.doc("Sends isTrue or isFalse according to a bool.").runs("On enter, and every frame with everyFrame. Sends isTrue or isFalse.").base(FsmStateAction::Type())
      .field("value", &BoolTest::value, "The bool tested.")
      .field("isTrue", &BoolTest::isTrue, "Sent when value is true.")
      .field("isFalse", &BoolTest::isFalse, "Sent when value is false.")
      .field("everyFrame", &BoolTest::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void BoolTest::Reset() {
  value = {};
  isTrue = isFalse = {};
  everyFrame = false;
}
// Tests the current value and not a change of it: with everyFrame, a bool that stays true sends
// isTrue again each frame.
void BoolTest::DoWork() { SendEvent(value.value() ? isTrue : isFalse); }

KESTRANE_DESCRIBE_PLANNED(IntAdd, Action) {
  // The two fields marked hot are the ones that work() reads through cellOf, whichever way it is
  // run.
  return b.doc("Adds to an int variable (wrapping like 32-bit integers), once or every frame.").runs("On enter, and every frame with everyFrame. Writes variable.").base(describedType<FsmStateAction>)
      .field("variable", &IntAdd::variable, kFieldWritten | kFieldHot, "The int variable added to.")
      .field("add", &IntAdd::add, kFieldHotValue, "The amount added (may be negative).")
      .field("everyFrame", &IntAdd::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void IntAdd::Reset() {
  variable = {};
  add = {};
  everyFrame = false;
}
// Wraps like the game's 32-bit integers instead of overflowing.
static int wrappingAdd(int a, int b) {
  // Signed overflow is undefined in C++, while unsigned sums wrap modulo 2^32, so the sum is made
  // unsigned and cast back. 2147483647 + 1 gives -2147483648, and a negative amount still
  // subtracts: 5 + (-3) is 5 + 4294967293, which wraps to 2.
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// A counter many machines may add to every frame: the passes call it directly, from its record.
const FsmPassRows IntAdd::kRows = FsmPassRows::of<IntAdd>();

// Parameters is the action itself or its FsmRecord. cellOf finds the same field in either, which
// keeps the sum in one place for both.
template <class Parameters>
void IntAdd::work(Parameters& p) {
  auto& v = cellOf<&IntAdd::variable>(p);
  // Both operands are read before the write, so add may be bound to the same variable: 4 then
  // becomes 8.
  v.setValue(wrappingAdd(v.value(), cellOf<&IntAdd::add>(p).value()));
}
void IntAdd::DoWork() { work(*this); }
// Works from the record alone and has no action to reach, so whatever work() needs must be
// obtainable from r.
void IntAdd::UpdateFrom(FsmRecord<IntAdd>& r) { work(r); }

KESTRANE_DESCRIBE(FloatAdd, Action) {
  return b.doc("Adds to a float variable, optionally per second of frame time.").runs("On enter, and every frame with everyFrame. Writes variable.").base(FsmStateAction::Type())
      .field("variable", &FloatAdd::variable, kFieldWritten, "The float variable added to.")
      .field("add", &FloatAdd::add, "The amount added (per second with perSecond).")
      .field("everyFrame", &FloatAdd::everyFrame, "On: repeat every frame; off: once on enter.")
      .field("perSecond", &FloatAdd::perSecond, "On: add times the frame's time, so the sum grows by add each second.")
      .build();
}

void FloatAdd::Reset() {
  variable = {};
  add = {};
  everyFrame = false;
  perSecond = false;
}
void FloatAdd::DoWork() {
  // Scaling happens on a local copy. Writing the scaled amount back to add would shrink it further
  // with each frame.
  float d = add.value();
  // With add = 3 and frames of 0.02 s, each run adds 0.06, so 50 frames add about 3. Without
  // everyFrame, only the entering frame's share is added.
  if (perSecond) d *= Time::deltaTime();
  variable.setValue(variable.value() + d);
}

KESTRANE_DESCRIBE(SetGameObject, Action) {
  return b.doc("Assigns an object to a game-object variable, telling its subscribers when it changes.").runs("Once on enter, then it finishes. Writes variable.").base(FsmStateAction::Type())
      .field("variable", &SetGameObject::variable, kFieldWritten, "The game-object variable assigned.")
      .field("gameObject", &SetGameObject::gameObject, "The object assigned (none: clears the variable).")
      .build();
}

void SetGameObject::OnEnter() {
  variable.setValue(gameObject.value());
  // The machine counts its unfinished actions and sends FINISHED only when none is left. This
  // action takes no per-frame pass, so without this call the state would wait for it for as long
  // as it is active.
  Finish();
}

}  // namespace kestrane
