#pragma once
// Standard actions that set, compare and add variables.
#include "platform/fsm/action.h"

namespace kestrane {

// Copies `value` into `variable`, once or every frame.
template <class T>
class SetValueAction : public FsmStateAction {
 public:
  FsmVar<T> variable;
  FsmVar<T> value;
  bool everyFrame = false;
  void Reset() override {
    variable = {};
    value = {};
    everyFrame = false;
  }
  void OnEnter() override {
    variable.setValue(value.value());
    if (!everyFrame) Finish();
  }
  void OnUpdate() override { variable.setValue(value.value()); }
};

#define KESTRANE_SET_VALUE_ACTION(Name, T) \
  class Name : public SetValueAction<T> {  \
    KESTRANE_TYPE(Name)                    \
  };
KESTRANE_SET_VALUE_ACTION(SetFloatValue, float)
KESTRANE_SET_VALUE_ACTION(SetIntValue, int)
KESTRANE_SET_VALUE_ACTION(SetBoolValue, bool)
KESTRANE_SET_VALUE_ACTION(SetStringValue, std::string)
KESTRANE_SET_VALUE_ACTION(SetVector2Value, Vector2)
KESTRANE_SET_VALUE_ACTION(SetVector3Value, Vector3)
#undef KESTRANE_SET_VALUE_ACTION

// Sends the event of the outcome of comparing a with b.
template <class T>
class CompareAction : public FsmStateAction {
 public:
  FsmVar<T> a;
  FsmVar<T> b;
  FsmEvent equal;
  FsmEvent lessThan;
  FsmEvent greaterThan;
  bool everyFrame = false;
  void Reset() override {
    a = {};
    b = {};
    equal = lessThan = greaterThan = {};
    everyFrame = false;
  }
  void OnEnter() override {
    if (!everyFrame) Finish();
    compare();
  }
  void OnUpdate() override { compare(); }

 private:
  void compare() {
    const T x = a.value(), y = b.value();
    SendEvent(x == y ? equal : (x < y ? lessThan : greaterThan));
  }
};

class IntCompare : public CompareAction<int> {
  KESTRANE_TYPE(IntCompare)
};
class FloatCompare : public CompareAction<float> {
  KESTRANE_TYPE(FloatCompare)
};

class BoolTest : public FsmStateAction {
  KESTRANE_TYPE(BoolTest)
 public:
  FsmBool value;
  FsmEvent isTrue;
  FsmEvent isFalse;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

class IntAdd : public FsmStateAction {
  KESTRANE_TYPE(IntAdd)
 public:
  FsmInt variable;
  FsmInt add;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

// Adds `add`, or `add` per second of frame time with `perSecond`.
class FloatAdd : public FsmStateAction {
  KESTRANE_TYPE(FloatAdd)
 public:
  FsmFloat variable;
  FsmFloat add;
  bool everyFrame = false;
  bool perSecond = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void apply();
};

// Assigns an object to a game-object variable (its subscribers hear of a change).
class SetGameObject : public FsmStateAction {
  KESTRANE_TYPE(SetGameObject)
 public:
  FsmGameObject variable;
  FsmGameObject gameObject;
  void OnEnter() override;
};

}  // namespace kestrane
