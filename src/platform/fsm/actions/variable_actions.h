#pragma once
// Standard actions that set, compare and add variables.
#include "platform/fsm/action.h"

namespace kestrane {

// Copies `value` into `variable`, once or every frame.
template <class T>
class SetValueAction : public EveryFrameAction {
 public:
  FsmVar<T> variable;
  FsmVar<T> value;
  void Reset() override {
    variable = {};
    value = {};
    everyFrame = false;
  }

 protected:
  void DoWork() override { variable.setValue(value.value()); }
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
class CompareAction : public EveryFrameAction {
 public:
  FsmVar<T> a;
  FsmVar<T> b;
  FsmEvent equal;
  FsmEvent lessThan;
  FsmEvent greaterThan;
  void Reset() override {
    a = {};
    b = {};
    equal = lessThan = greaterThan = {};
    everyFrame = false;
  }

 protected:
  void DoWork() override {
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

class BoolTest : public EveryFrameAction {
  KESTRANE_TYPE(BoolTest)
 public:
  FsmBool value;
  FsmEvent isTrue;
  FsmEvent isFalse;
  void Reset() override;

 protected:
  void DoWork() override;
};

class IntAdd : public EveryFrameAction {
  KESTRANE_TYPE(IntAdd)
 public:
  FsmInt variable;
  FsmInt add;
  static void* operator new(size_t size) { return allocateApart(size); }
  static void operator delete(void* p) noexcept { releaseApart(p); }
  IntAdd() { setRows(kRows); }
  void Reset() override;

  // The frame pass runs from a record (pass_cells.h): the cells of variable and add.
  static void UpdateFrom(FsmRecord<IntAdd>& r);

 protected:
  void DoWork() override;

 private:
  template <class Parameters>
  static void work(Parameters& p);
  static const FsmPassRows kRows;
};

// Adds `add`, or `add` per second of frame time with `perSecond`.
class FloatAdd : public EveryFrameAction {
  KESTRANE_TYPE(FloatAdd)
 public:
  FsmFloat variable;
  FsmFloat add;
  bool perSecond = false;
  void Reset() override;

 protected:
  void DoWork() override;
};

// Assigns an object to a game-object variable (its subscribers hear of a change).
class SetGameObject : public FsmStateAction {
  KESTRANE_TYPE(SetGameObject)
 public:
  FsmGameObject variable;
  FsmGameObject gameObject;
  SetGameObject() { setPasses(0); }
  void OnEnter() override;
};

}  // namespace kestrane
