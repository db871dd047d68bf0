/*
 * Describes the actions that set, compare, test and add variables, and holds the work of those
 * that are not templates. The set and compare families get their behaviour from templates in the
 * header, so here they need just a description, made by one macro per family. The adding actions
 * read their variable, compute and write it back in one run, so a repeated run builds on the
 * latest value.
 */
#include "platform/fsm/actions/variable_actions.h"

#include "platform/engine/time.h"

namespace kestrane {

// The macro relies on the member names that SetValueAction gives its subclasses, so renaming one
// there means renaming it here. everyFrame is listed explicitly because the base named is
// FsmStateAction, not EveryFrameAction.
#define KESTRANE_DESCRIBE_SET_VALUE(Name, Doc)                   \
  KESTRANE_DESCRIBE(Name, Action) {                         \
    return b.doc(Doc).base(FsmStateAction::Type())                   \
        .field("variable", &Name::variable)                 \
        .field("value", &Name::value)                       \
        .field("everyFrame", &Name::everyFrame)             \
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
    return b.doc(Doc).base(FsmStateAction::Type())                   \
        .field("a", &Name::a)                               \
        .field("b", &Name::b)                               \
        .field("equal", &Name::equal)                       \
        .field("lessThan", &Name::lessThan)                 \
        .field("greaterThan", &Name::greaterThan)           \
        .field("everyFrame", &Name::everyFrame)             \
        .build();                                           \
  }
KESTRANE_DESCRIBE_COMPARE(IntCompare, "Compares two ints and sends the event of the outcome: equal, less than or greater than.")
KESTRANE_DESCRIBE_COMPARE(FloatCompare, "Compares two floats and sends the event of the outcome: equal, less than or greater than.")

KESTRANE_DESCRIBE(BoolTest, Action) {
  return b.doc("Sends isTrue or isFalse according to a bool.").base(FsmStateAction::Type())
      .field("value", &BoolTest::value)
      .field("isTrue", &BoolTest::isTrue)
      .field("isFalse", &BoolTest::isFalse)
      .field("everyFrame", &BoolTest::everyFrame)
      .build();
}

void BoolTest::Reset() {
  value = {};
  isTrue = isFalse = {};
  everyFrame = false;
}
// Sends on each run, not just when the bool changes, so with everyFrame an unchanged value sends
// the same event again.
void BoolTest::DoWork() { SendEvent(value.value() ? isTrue : isFalse); }

KESTRANE_DESCRIBE(IntAdd, Action) {
  return b.doc("Adds to an int variable (wrapping like 32-bit integers), once or every frame.").base(FsmStateAction::Type())
      .field("variable", &IntAdd::variable)
      .field("add", &IntAdd::add)
      .field("everyFrame", &IntAdd::everyFrame)
      .build();
}

void IntAdd::Reset() {
  variable = {};
  add = {};
  everyFrame = false;
}
// Wraps like the game's 32-bit integers instead of overflowing.
static int wrappingAdd(int a, int b) {
  // Signed overflow is undefined in C++, while unsigned addition wraps modulo 2^32, so the sum is
  // made unsigned and cast back: 2147483647 + 1 gives -2147483648.
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
void IntAdd::DoWork() { variable.setValue(wrappingAdd(variable.value(), add.value())); }

KESTRANE_DESCRIBE(FloatAdd, Action) {
  return b.doc("Adds to a float variable, optionally per second of frame time.").base(FsmStateAction::Type())
      .field("variable", &FloatAdd::variable)
      .field("add", &FloatAdd::add)
      .field("everyFrame", &FloatAdd::everyFrame)
      .field("perSecond", &FloatAdd::perSecond)
      .build();
}

void FloatAdd::Reset() {
  variable = {};
  add = {};
  everyFrame = false;
  perSecond = false;
}
// With perSecond, an add of 2 and a frame of 0.02 seconds adds 0.04, which comes to about 2 over
// 50 such frames. Without everyFrame, perSecond still scales the amount, so the single run adds
// one frame's share.
void FloatAdd::DoWork() {
  float d = add.value();
  if (perSecond) d *= Time::deltaTime();
  variable.setValue(variable.value() + d);
}

KESTRANE_DESCRIBE(SetGameObject, Action) {
  return b.doc("Assigns an object to a game-object variable, telling its subscribers when it changes.").base(FsmStateAction::Type())
      .field("variable", &SetGameObject::variable)
      .field("gameObject", &SetGameObject::gameObject)
      .build();
}

// This action derives from FsmStateAction directly and has no everyFrame, so it does its work on
// entry and must call Finish itself. The variable is written first and holds the new object by the
// time the action is finished.
void SetGameObject::OnEnter() {
  variable.setValue(gameObject.value());
  Finish();
}

}  // namespace kestrane
