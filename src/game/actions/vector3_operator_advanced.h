#pragma once
// Combines two vector3 variables by one of twelve operations and stores the number or vector
// result, once or continually, in the update hook the content chooses. The kkk variant can take
// its operands from vector2 variables and hands a reflection on as a vector2 too.
#include <array>

#include "platform/fsm/update_type_action.h"

namespace kestrane {

enum class Vector3Operation {
  DotProduct, CrossProduct, Distance, Angle, Project, Reflect,
  Add, Subtract, Multiply, Divide, Min, Max
};
template <>
struct EnumNames<Vector3Operation> {
  static constexpr std::array names{"DotProduct", "CrossProduct", "Distance", "Angle", "Project", "Reflect",
                                    "Add",        "Subtract",     "Multiply", "Divide", "Min",     "Max"};
};

// The operation on a and b: true with `number` set for a number result, false with `vector`
// set for a vector result. Single precision throughout; division does not look for zeros.
bool vector3Operation(Vector3Operation op, Vector3 a, Vector3 b, float& number, Vector3& vector);

class Vector3OperatorAdvanced : public UpdateTypeAction {
  KESTRANE_TYPE(Vector3OperatorAdvanced)
 public:
  // Mirrored: the kkk variant's step reads its choices from copies in its record.
  Mirrored<Vector3Operation> operation = Vector3Operation::Add;

 protected:
  // The kkk variant's choice, kept here beside the others (it offers it as its own field).
  Mirrored<bool> useVector2 = false;

 public:
  FsmVector3 vector1;
  FsmVector3 vector2;
  FsmVector3 storeVector3Result;
  FsmFloat storeFloatResult;

  Vector3OperatorAdvanced() { setRows(kRows); }
  void Reset() override;
  virtual void DoVector3Operator();
  void OnActionUpdate() override { DoVector3Operator(); }

 protected:
  // Computes on a and b and stores the result; false when `operation` is no operation.
  bool operate(Vector3 a, Vector3 b);

 private:
  static const FsmPassRows kRows;
};

class Vector3OperatorAdvancedkkk final : public Vector3OperatorAdvanced {
  KESTRANE_TYPE(Vector3OperatorAdvancedkkk)
 public:
  FsmVector2 vector2A;
  FsmVector2 vector2B;
  FsmVector2 storeVector2Result;
  using Vector3OperatorAdvanced::useVector2;

  static void* operator new(size_t size) { return allocateApart(size); }
  static void operator delete(void* p) noexcept { releaseApart(p); }
  Vector3OperatorAdvancedkkk();
  void DoVector3Operator() override;
  void OnActionUpdate() final { Vector3OperatorAdvancedkkk::DoVector3Operator(); }

  // The passes run from a record (pass_cells.h): the operands' and results' cells, and copies
  // of the choices, which every write of them keeps equal (mirrored.h); a step reads the action
  // only to finish it (without everyFrame).
  struct Record {
    Vector3Operation operation;
    UpdateType updateType;
    bool everyFrame, useVector2;
  };
  static void UpdateFrom(FsmRecord<Vector3OperatorAdvancedkkk>& r);
  static void FixedUpdateFrom(FsmRecord<Vector3OperatorAdvancedkkk>& r);
  static void LateUpdateFrom(FsmRecord<Vector3OperatorAdvancedkkk>& r);

 private:
  // The operation on the action's parameters or on their cells in the record; it reads only
  // the operands it uses.
  template <class Parameters>
  static void operateOn(Parameters& p, Vector3Operation op, bool useVector2);
  template <UpdateType H>
  static void hookFrom(FsmRecord<Vector3OperatorAdvancedkkk>& r);
  static const FsmPassRows kRows;
};

}  // namespace kestrane
