#include "platform/fsm/actions/variable_actions.h"

#include "platform/engine/time.h"

namespace kestrane {

#define KESTRANE_DESCRIBE_SET_VALUE(Name)                   \
  KESTRANE_DESCRIBE(Name, Action) {                         \
    return b.base(FsmStateAction::Type())                   \
        .field("variable", &Name::variable)                 \
        .field("value", &Name::value)                       \
        .field("everyFrame", &Name::everyFrame)             \
        .build();                                           \
  }
KESTRANE_DESCRIBE_SET_VALUE(SetFloatValue)
KESTRANE_DESCRIBE_SET_VALUE(SetIntValue)
KESTRANE_DESCRIBE_SET_VALUE(SetBoolValue)
KESTRANE_DESCRIBE_SET_VALUE(SetStringValue)
KESTRANE_DESCRIBE_SET_VALUE(SetVector2Value)
KESTRANE_DESCRIBE_SET_VALUE(SetVector3Value)

#define KESTRANE_DESCRIBE_COMPARE(Name)                     \
  KESTRANE_DESCRIBE(Name, Action) {                         \
    return b.base(FsmStateAction::Type())                   \
        .field("a", &Name::a)                               \
        .field("b", &Name::b)                               \
        .field("equal", &Name::equal)                       \
        .field("lessThan", &Name::lessThan)                 \
        .field("greaterThan", &Name::greaterThan)           \
        .field("everyFrame", &Name::everyFrame)             \
        .build();                                           \
  }
KESTRANE_DESCRIBE_COMPARE(IntCompare)
KESTRANE_DESCRIBE_COMPARE(FloatCompare)

KESTRANE_DESCRIBE(BoolTest, Action) {
  return b.base(FsmStateAction::Type())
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
void BoolTest::DoWork() { SendEvent(value.value() ? isTrue : isFalse); }

KESTRANE_DESCRIBE(IntAdd, Action) {
  return b.base(FsmStateAction::Type())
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
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
void IntAdd::DoWork() { variable.setValue(wrappingAdd(variable.value(), add.value())); }

KESTRANE_DESCRIBE(FloatAdd, Action) {
  return b.base(FsmStateAction::Type())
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
void FloatAdd::DoWork() {
  float d = add.value();
  if (perSecond) d *= Time::deltaTime();
  variable.setValue(variable.value() + d);
}

KESTRANE_DESCRIBE(SetGameObject, Action) {
  return b.base(FsmStateAction::Type())
      .field("variable", &SetGameObject::variable)
      .field("gameObject", &SetGameObject::gameObject)
      .build();
}

void SetGameObject::OnEnter() {
  variable.setValue(gameObject.value());
  Finish();
}

}  // namespace kestrane
