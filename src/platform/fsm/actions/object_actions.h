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

class GetPosition : public FsmStateAction {
  KESTRANE_TYPE(GetPosition)
 public:
  FsmOwnerDefault gameObject;
  FsmVector3 vector;
  Space space = Space::World;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void apply();
};

class SetPosition : public FsmStateAction {
  KESTRANE_TYPE(SetPosition)
 public:
  FsmOwnerDefault gameObject;
  FsmVector3 vector;
  Space space = Space::World;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void apply();
};

// Moves the object by `vector` (per second of frame time with `perSecond`).
class Translate : public FsmStateAction {
  KESTRANE_TYPE(Translate)
 public:
  FsmOwnerDefault gameObject;
  FsmVector3 vector;
  Space space = Space::World;
  bool perSecond = false;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void apply();
};

class ActivateGameObject : public FsmStateAction {
  KESTRANE_TYPE(ActivateGameObject)
 public:
  FsmOwnerDefault gameObject;
  FsmBool activate = true;
  void Reset() override;
  void OnEnter() override;
};

// Destroys at the end of the frame.
class DestroyObject : public FsmStateAction {
  KESTRANE_TYPE(DestroyObject)
 public:
  FsmOwnerDefault gameObject;
  void Reset() override;
  void OnEnter() override;
};

// Calls a public argument-less operation of a component by name.
class CallMethod : public FsmStateAction {
  KESTRANE_TYPE(CallMethod)
 public:
  FsmOwnerDefault gameObject;
  std::string component;
  std::string method;
  void Reset() override;
  void OnEnter() override;
};

// Reads a public field of a component into `value`, or writes it from `value`.
class GetField : public FsmStateAction {
  KESTRANE_TYPE(GetField)
 public:
  FsmOwnerDefault gameObject;
  std::string component;
  std::string field;
  FsmVarAny value;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

class SetField : public FsmStateAction {
  KESTRANE_TYPE(SetField)
 public:
  FsmOwnerDefault gameObject;
  std::string component;
  std::string field;
  FsmVarAny value;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

}  // namespace kestrane
