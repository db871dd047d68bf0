/*
 * Computes one of twelve operations on two vectors and stores a number or a vector. Both actions
 * share the arithmetic in the file-local operation(), whose bool says which kind of result was set
 * and so which variable is written. The base action runs through DoVector3Operator and operate on
 * its own parameters. The kkk variant runs from a record of cells and copied choices: a pass calls
 * one of the three From functions, hookFrom compares the update type, and operateOn computes and
 * stores. Its constructor ties the choices to their copies in that record.
 */
#include "game/actions/vector3_operator_advanced.h"

#include <cmath>
#include <limits>

#include "platform/engine/det_math.h"
#include "platform/fsm/pass_rows.h"

namespace kestrane {

KESTRANE_DESCRIBE_PLANNED(Vector3OperatorAdvanced, Action) {
  return b.doc("Combines two vector3 variables by one of twelve operations in the chosen update hook, once or continually.").runs("In the hook updateType chooses (every frame, after the frame, or every physics step), never on enter: without everyFrame once, in the first of those hooks after entering (a later action of the same state reading its result on enter still sees the old value). Writes storeFloatResult (DotProduct, Distance, Angle) or storeVector3Result (every other operation).")
      .base(describedType<UpdateTypeAction>)
      .field("vector1", &Vector3OperatorAdvanced::vector1, kFieldHot, "The first operand.")
      .field("vector2", &Vector3OperatorAdvanced::vector2, kFieldHotValue, "The second operand.")
      .field("operation", &Vector3OperatorAdvanced::operation, "DotProduct, Distance and Angle (degrees) give a number; CrossProduct, Project, Reflect (about vector2 as it is), Add, Subtract, Multiply, Divide, Min and Max give a vector (per component).")
      .field("storeVector3Result", &Vector3OperatorAdvanced::storeVector3Result, kFieldWritten | kFieldHot, "Receives a vector result.")
      .field("storeFloatResult", &Vector3OperatorAdvanced::storeFloatResult, kFieldWritten | kFieldHotValue, "Receives a number result.")
      .build();
}

// Builds on the base action's description. useVector2 is declared in the base class but protected
// there, and is offered as a field only here.
KESTRANE_DESCRIBE_PLANNED(Vector3OperatorAdvancedkkk, Action) {
  return b.doc("Vector3OperatorAdvanced that can take vector2 operands and hands a reflection on as a vector2 too.").runs("As Vector3OperatorAdvanced, in the hook updateType chooses, never on enter. Also writes storeVector2Result, with Reflect only.")
      .base(describedType<Vector3OperatorAdvanced>)
      .field("vector2A", &Vector3OperatorAdvancedkkk::vector2A, kFieldHot, "First operand when useVector2 is on (z = 0).")
      .field("vector2B", &Vector3OperatorAdvancedkkk::vector2B, kFieldHotValue, "Second operand when useVector2 is on (z = 0).")
      .field("storeVector2Result", &Vector3OperatorAdvancedkkk::storeVector2Result, kFieldWritten | kFieldHotValue, "Receives the result as a vector2, with the Reflect operation only; other operations never write it (use Vector3ToVector2 instead).")
      .field("useVector2", &Vector3OperatorAdvancedkkk::useVector2, "On: the operands are vector2A and vector2B instead of vector1 and vector2.")
      .build();
}

namespace {

float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float angle(Vector3 a, Vector3 b) {
  const float d = static_cast<float>(std::sqrt(static_cast<double>(a.sqrMagnitude() * b.sqrMagnitude())));
  // A vector of zero or nearly zero length has no direction, so the angle is given as 0 instead of
  // dividing by almost nothing.
  if (d < 1e-15f) return 0;
  // Rounding can push the quotient slightly past 1 or -1, where acos gives NaN, hence the clamp.
  // For (1, 0, 0) and (0, 2, 0), d is 2 and the dot product 0, which gives 90 degrees.
  const float c = std::fmin(std::fmax(dot(a, b) / d, -1.0f), 1.0f);
  // The factor is 180 / pi and turns radians into degrees.
  return detmath::acos(c) * 57.29578f;
}

Vector3 project(Vector3 a, Vector3 b) {
  const float sq = dot(b, b);
  // No positive float is smaller than denorm_min, so this catches a squared length of exactly 0
  // and avoids 0 / 0. Projecting (3, 4, 0) on (2, 0, 0) has sq 4 and d 6, which gives (3, 0, 0).
  if (sq < std::numeric_limits<float>::denorm_min()) return {};
  const float d = dot(a, b);
  return {d * b.x / sq, d * b.y / sq, d * b.z / sq};
}

// About b as it is, not normalised.
Vector3 reflect(Vector3 a, Vector3 b) {
  // The length of b enters twice, through the dot product and the final scaling. (1, -1, 0) about
  // (0, 1, 0) gives (1, 1, 0), but about (0, 2, 0) it gives (1, 7, 0).
  const float f = -2.0f * dot(b, a);
  return {f * b.x + a.x, f * b.y + a.y, f * b.z + a.z};
}

// Inlined into the action's step, which runs every frame on many machines.
[[gnu::always_inline]] inline bool operation(Vector3Operation op, Vector3 a, Vector3 b, float& number, Vector3& vector) {
  switch (op) {
    case Vector3Operation::DotProduct: number = dot(a, b); return true;
    case Vector3Operation::CrossProduct:
      vector = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
      return false;
    case Vector3Operation::Distance: number = (a - b).magnitude(); return true;
    case Vector3Operation::Angle: number = angle(a, b); return true;
    case Vector3Operation::Project: vector = project(a, b); return false;
    case Vector3Operation::Reflect: vector = reflect(a, b); return false;
    case Vector3Operation::Add: vector = a + b; return false;
    case Vector3Operation::Subtract: vector = a - b; return false;
    case Vector3Operation::Multiply: vector = {a.x * b.x, a.y * b.y, a.z * b.z}; return false;
    // A zero component in b gives an infinity, or NaN for 0 / 0, and that value is stored like any
    // other result.
    case Vector3Operation::Divide: vector = {a.x / b.x, a.y / b.y, a.z / b.z}; return false;
    case Vector3Operation::Min:
      // Each component is chosen separately, so the result can mix both operands: (1, 5, 0) and
      // (2, 3, 0) give (1, 3, 0). A comparison with NaN is false, which selects b's component.
      vector = {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
      return false;
    case Vector3Operation::Max:
      vector = {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
      return false;
  }
  return false;
}

}  // namespace

// Many machines may run these every frame: the passes call them directly.
const FsmPassRows Vector3OperatorAdvanced::kRows = FsmPassRows::of<Vector3OperatorAdvanced>();
const FsmPassRows Vector3OperatorAdvancedkkk::kRows = FsmPassRows::of<Vector3OperatorAdvancedkkk>();

// Gives other code the same arithmetic as the actions. Only one of number and vector is written;
// the other keeps the caller's value.
bool vector3Operation(Vector3Operation op, Vector3 a, Vector3 b, float& number, Vector3& vector) {
  return operation(op, a, b, number, vector);
}

void Vector3OperatorAdvanced::Reset() {
  UpdateTypeAction::Reset();
  vector1 = {};
  vector2 = {};
  operation = Vector3Operation::Add;
  storeVector3Result = {};
  storeFloatResult = {};
}

// Inlined into both operators' steps, which the passes call directly.
[[gnu::always_inline]] inline bool Vector3OperatorAdvanced::operate(Vector3 a, Vector3 b) {
  const auto op = static_cast<unsigned>(operation.get());
  // As unsigned, a negative value becomes a huge one, so a single comparison rejects both ends.
  // Without it an unknown operation would store the untouched vector below. The test relies on Max
  // staying the last enumerator.
  if (op > static_cast<unsigned>(Vector3Operation::Max)) return false;
  float number = 0;
  Vector3 vector;
  // The qualified name is needed because the member called operation hides the function.
  if (kestrane::operation(this->operation, a, b, number, vector)) storeFloatResult.setValue(number);
  else storeVector3Result.setValue(vector);
  return true;
}

void Vector3OperatorAdvanced::DoVector3Operator() { operate(vector1.value(), vector2.value()); }

// Parameters is either the action itself or its record; cellOf finds the same member in both, so
// the two paths cannot drift apart. The choices come in as arguments because each caller holds
// them in a different place.
template <class Parameters>
[[gnu::always_inline]] inline void Vector3OperatorAdvancedkkk::operateOn(Parameters& p, Vector3Operation op,
                                                                          bool useVector2) {
  using K = Vector3OperatorAdvancedkkk;
  if (static_cast<unsigned>(op) > static_cast<unsigned>(Vector3Operation::Max)) return;
  Vector3 a, b;
  if (useVector2) {
    const Vector2 a2 = cellOf<&K::vector2A>(p).value(), b2 = cellOf<&K::vector2B>(p).value();
    // With z at 0 the vector operations work in the plane; a cross product then has only a z part,
    // as (1, 0) and (0, 1) give (0, 0, 1).
    a = {a2.x, a2.y, 0};
    b = {b2.x, b2.y, 0};
  } else {
    a = cellOf<&K::vector1>(p).value();
    b = cellOf<&K::vector2>(p).value();
  }
  float number = 0;
  Vector3 vector;
  if (kestrane::operation(op, a, b, number, vector)) cellOf<&K::storeFloatResult>(p).setValue(number);
  else cellOf<&K::storeVector3Result>(p).setValue(vector);
  // Read back from the variable: a none result still holds what was just written to it.
  if (op == Vector3Operation::Reflect)
    cellOf<&K::storeVector2Result>(p).setValue(cellOf<&K::storeVector3Result>(p).value().xy());
}

// The path for a direct call, which reads the choices from the action; the passes go through
// hookFrom and read the copies.
void Vector3OperatorAdvancedkkk::DoVector3Operator() { operateOn(*this, operation, useVector2); }

Vector3OperatorAdvancedkkk::Vector3OperatorAdvancedkkk() {
  // The base constructor has already set its own rows, and this call replaces them with the
  // variant's.
  setRows(kRows);
  Record& copies = recordValues(*static_cast<FsmRecord<Vector3OperatorAdvancedkkk>*>(passCells()));
  // hookFrom sees only these copies, so a choice added to Record also needs its mirrorInto here,
  // or the passes would not follow later changes to it.
  operation.mirrorInto(&copies.operation);
  updateType.mirrorInto(&copies.updateType);
  everyFrame.mirrorInto(&copies.everyFrame);
  useVector2.mirrorInto(&copies.useVector2);
}

// The rule of UpdateTypeAction's hooks, on the record.
template <UpdateType H>
[[gnu::always_inline]] inline void Vector3OperatorAdvancedkkk::hookFrom(FsmRecord<Vector3OperatorAdvancedkkk>& r) {
  const Record& c = recordValues(r);
  // H is fixed at compile time by the calling pass. An action set to OnFixedUpdate therefore
  // computes nothing when UpdateFrom or LateUpdateFrom runs.
  if (c.updateType == H) operateOn(r, c.operation, c.useVector2);
  if (!c.everyFrame) recordAction(r).Finish();
}

void Vector3OperatorAdvancedkkk::UpdateFrom(FsmRecord<Vector3OperatorAdvancedkkk>& r) {
  hookFrom<UpdateType::OnUpdate>(r);
}
void Vector3OperatorAdvancedkkk::FixedUpdateFrom(FsmRecord<Vector3OperatorAdvancedkkk>& r) {
  hookFrom<UpdateType::OnFixedUpdate>(r);
}
void Vector3OperatorAdvancedkkk::LateUpdateFrom(FsmRecord<Vector3OperatorAdvancedkkk>& r) {
  hookFrom<UpdateType::OnLateUpdate>(r);
}

}  // namespace kestrane
