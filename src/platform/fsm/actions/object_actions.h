#pragma once
// Standard actions on scene objects and their components.
#include <string>

#include "platform/fsm/action.h"

namespace kestrane {

enum class Space { World, Self };
template <>
struct EnumNames<Space> {
  static constexpr std::array names{"World", "Self"};
};

class GetPosition : public EveryFrameAction {
  KESTRANE_TYPE(GetPosition)
 public:
  FsmOwnerDefault gameObject;
  FsmVector3 vector;
  Space space = Space::World;
  void Reset() override;

 protected:
  void DoWork() override;
};

class SetPosition : public EveryFrameAction {
  KESTRANE_TYPE(SetPosition)
 public:
  FsmOwnerDefault gameObject;
  FsmVector3 vector;
  Space space = Space::World;
  void Reset() override;

 protected:
  void DoWork() override;
};

// Moves the object by `vector` (per second of frame time with `perSecond`).
class Translate : public EveryFrameAction {
  KESTRANE_TYPE(Translate)
 public:
  FsmOwnerDefault gameObject;
  FsmVector3 vector;
  Space space = Space::World;
  bool perSecond = false;
  void Reset() override;

 protected:
  void DoWork() override;
};

class ActivateGameObject : public FsmStateAction {
  KESTRANE_TYPE(ActivateGameObject)
 public:
  FsmOwnerDefault gameObject;
  FsmBool activate = true;
  ActivateGameObject() { setPasses(0); }
  void Reset() override;
  void OnEnter() override;
};

// Destroys at the end of the frame.
class DestroyObject : public FsmStateAction {
  KESTRANE_TYPE(DestroyObject)
 public:
  FsmOwnerDefault gameObject;
  DestroyObject() { setPasses(0); }
  void Reset() override;
  void OnEnter() override;
};

// Calls a public operation of a component by name, with arguments read from constants or
// variables at the moment of the call, and stores its result in a variable when asked to.
class CallMethod : public FsmStateAction {
  KESTRANE_TYPE(CallMethod)
 public:
  FsmOwnerDefault gameObject;
  std::string component;
  std::string method;
  CallMethod() { setPasses(0); }
  void Reset() override;
  void OnEnter() override;
  struct Io;  // reads and dumps "args" and "store" for the description

 private:
  const MethodInfo* operation_ = nullptr;  // of `component`, found while the content loads
  std::vector<VariableBase*> args_;        // variables of the machine or globals, or constants_
  VariableBase* store_ = nullptr;
  VariableSet constants_;
};

// Reads a public field of a component into `value` (GetField), or writes it from `value`
// (SetField), which may also be a value typed in, written as the field's own kind is.
class FieldAction : public EveryFrameAction {
 public:
  FsmOwnerDefault gameObject;
  std::string component;
  std::string field;
  FsmVarAny value;
  void Reset() override;

 protected:
  explicit FieldAction(bool toVariable) : toVariable_(toVariable) {}
  void DoWork() override;

 private:
  friend std::vector<std::string> checkFieldAccess(Describable*, const json&, LoadContext&);
  static bool isBinding(const json& j);
  void writeConstant();
  bool toVariable_;
  json constant_;  // SetField's value when typed in rather than a variable
};

class GetField : public FieldAction {
  KESTRANE_TYPE(GetField)
 public:
  GetField() : FieldAction(true) {}
};

class SetField : public FieldAction {
  KESTRANE_TYPE(SetField)
 public:
  SetField() : FieldAction(false) {}
};

}  // namespace kestrane
