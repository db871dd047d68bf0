// The vector operators: the table of operations, the hook they run in, and the vector2 form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/actions/vector3_operator_advanced.h"
#include "game/machine_fixture.h"
#include "platform/engine/field_writes.h"

namespace kestrane {
namespace {

using V = Vector3Operation;

// Checks the vector operations twice over: first as a plain function fed from a table of rows like
// this one, then through the two actions that call on them from a running machine. The function's
// return value tells which of its two outputs holds the result, and a row's number flag says which
// to compare. The action tests add what the table cannot show: which update hook does the work,
// when an action finishes, and which result variables are written.
struct VectorCase {
  V op;
  Vector3 a, b;
  bool number;
  float expectedNumber;
  Vector3 expectedVector;
};

// Reflect uses the normal as given, without normalising it: for {3, -4, 0} and {0, 2, 0} the dot
// product is -8, so y becomes -4 + 2 * 8 * 2 = 28, while the unit normal gives 4. Project does
// divide by the squared length: 15 / 25 * 5 = 3. A zero vector gives angle 0 and projection zero,
// not NaN.
TEST(Vector3Operation, TheTableOfOperations) {
  const VectorCase cases[] = {
      {V::DotProduct, {1, 2, 3}, {4, 5, 6}, true, 32, {}},
      {V::CrossProduct, {1, 0, 0}, {0, 1, 0}, false, 0, {0, 0, 1}},
      {V::Distance, {1, 1, 0}, {4, 5, 0}, true, 5, {}},
      {V::Angle, {1, 0, 0}, {0, 2, 0}, true, 90, {}},
      {V::Angle, {3, 1, 2}, {0, 0, 0}, true, 0, {}},
      {V::Reflect, {3, -4, 0}, {0, 2, 0}, false, 0, {3, 28, 0}},
      {V::Reflect, {3, -4, 0}, {0, 1, 0}, false, 0, {3, 4, 0}},
      {V::Project, {2, 3, 4}, {0, 5, 0}, false, 0, {0, 3, 0}},
      {V::Project, {2, 3, 4}, {0, 0, 0}, false, 0, {0, 0, 0}},
      {V::Add, {1, 2, 3}, {1, 1, 1}, false, 0, {2, 3, 4}},
      {V::Subtract, {1, 2, 3}, {1, 1, 1}, false, 0, {0, 1, 2}},
      {V::Multiply, {1, 2, 3}, {2, 3, 4}, false, 0, {2, 6, 12}},
      {V::Divide, {1, 6, 3}, {2, 3, 4}, false, 0, {0.5f, 2, 0.75f}},
      {V::Min, {1, 5, -2}, {3, 2, -7}, false, 0, {1, 2, -7}},
      {V::Max, {1, 5, -2}, {3, 2, -7}, false, 0, {3, 5, -2}},
  };
  for (const VectorCase& c : cases) {
    SCOPED_TRACE(EnumNames<V>::names[static_cast<size_t>(c.op)]);
    // Starting both outputs at -1, which no row expects, keeps an output that was never written
    // from passing by chance.
    float number = -1;
    Vector3 vector{-1, -1, -1};
    EXPECT_EQ(vector3Operation(c.op, c.a, c.b, number, vector), c.number);
    if (c.number) EXPECT_FLOAT_EQ(number, c.expectedNumber);
    else EXPECT_EQ(vector, c.expectedVector);
  }
  float n;
  Vector3 v;
  // Division by zero follows floating-point rules per component: 1/0 is infinity, -1/0 is minus
  // infinity and 0/0 is NaN.
  vector3Operation(V::Divide, {1, -1, 0}, {0, 0, 0}, n, v);
  EXPECT_TRUE(std::isinf(v.x) && v.x > 0);
  EXPECT_TRUE(std::isinf(v.y) && v.y < 0);
  EXPECT_TRUE(std::isnan(v.z));
  // The dump stays JSON: such numbers are written as strings.
  EXPECT_EQ(CodecFor<Vector3>::get().dump(&v), json::parse(R"(["Infinity", "-Infinity", "NaN"])"));
}

// The add helper builds a Calc object with a machine and one state, binds operands {1, 2, 3} and
// {4, 5, 6} and both result variables, and returns the action. It overwrites the fixture's
// pointers, so a test that calls it again must go on with the new ones.
class Vector3Operator : public test::MachineFixture {
 protected:
  template <class A>
  A* add() {
    GameObject* o = test::object("Calc");
    fsm = machine(o, "Calc");
    FsmState* s = fsm->addState("Go");
    a = var<Vector3>(fsm, "a", {1, 2, 3});
    b = var<Vector3>(fsm, "b", {4, 5, 6});
    out = var<Vector3>(fsm, "out");
    number = var<float>(fsm, "number", -1);
    auto* action = test::addAction<A>(fsm, s);
    action->vector1 = FsmVector3::of(a);
    action->vector2 = FsmVector3::of(b);
    action->storeVector3Result = FsmVector3::of(out);
    action->storeFloatResult = FsmFloat::of(number);
    return action;
  }
  Fsm* fsm;
  Variable<Vector3>*a, *b, *out;
  Variable<float>* number;
};

TEST_F(Vector3Operator, ANewActionAddsOnceInTheFirstFrameUpdateAndFinishes) {
  auto* op = add<Vector3OperatorAdvanced>();
  commit();
  // Starts the machine without running a frame, which separates entry from the first update.
  fsm->begin();
  EXPECT_EQ(out->value, (Vector3{})) << "no work on entry";
  frames(1);
  EXPECT_EQ(out->value, (Vector3{5, 7, 9}));
  EXPECT_TRUE(op->Finished());
  // A further run would give {4, 5, 6}; the old sum staying put shows that the finished action no
  // longer runs.
  a->value = {0, 0, 0};
  frames(1);
  EXPECT_EQ(out->value, (Vector3{5, 7, 9}));
}

// The dot product is 4 + 10 + 18 = 32; the nines prove that the vector result is not cleared along
// the way.
TEST_F(Vector3Operator, ANumberResultLeavesTheVectorResultAlone) {
  auto* op = add<Vector3OperatorAdvanced>();
  op->operation = V::DotProduct;
  out->value = {9, 9, 9};
  frames(1);
  EXPECT_EQ(number->value, 32);
  EXPECT_EQ(out->value, (Vector3{9, 9, 9}));
}

// An action that does not repeat is finished by the frame update of frame 1 even when its work
// belongs to another hook, so it never computes. With everyFrame it lives on until its hook comes:
// the late update in frame 1, or the physics step in frame 2.
TEST_F(Vector3Operator, TheFirstHookToComeFinishesAnActionThatDoesNotRepeat) {
  struct HookCase {
    UpdateType type;
    bool everyFrame;
    int frames;
    bool computed;
  };
  // Frame 1 has no physics step (1/60 s < 0.02 s); frame 2 has one before its frame update.
  const HookCase cases[] = {
      {UpdateType::OnLateUpdate, false, 3, false},  // the frame update comes first
      {UpdateType::OnFixedUpdate, false, 3, false},  // frame 1's update comes before any step
      {UpdateType::OnLateUpdate, true, 1, true},
      {UpdateType::OnFixedUpdate, true, 2, true},
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(std::string(EnumNames<UpdateType>::names[static_cast<size_t>(c.type)]) + (c.everyFrame ? " repeating" : ""));
    // Each row needs a fresh engine and staging, since the fixture's own were used up by the row
    // before, along with its clock.
    engine().reset();
    engine().beginStaging();
    auto* op = add<Vector3OperatorAdvanced>();
    op->updateType = c.type;
    op->everyFrame = c.everyFrame;
    frames(c.frames);
    EXPECT_EQ(out->value == (Vector3{5, 7, 9}), c.computed);
    EXPECT_EQ(op->Finished(), !c.everyFrame);
  }
}

// The cross product of {3, -4, 0} and {0, 2, 0} is {0, 0, 6}; the vector3 operands would have
// given {-3, 6, -3}, so the result shows which pair was used.
TEST_F(Vector3Operator, Vector2OperandsReplaceTheVector3OnesAndAReflectionIsHandedOn) {
  auto* op = add<Vector3OperatorAdvancedkkk>();
  Variable<Vector2>* a2 = var<Vector2>(fsm, "a2", {3, -4});
  Variable<Vector2>* b2 = var<Vector2>(fsm, "b2", {0, 2});
  Variable<Vector2>* out2 = var<Vector2>(fsm, "out2", {7, 7});
  op->vector2A = FsmVector2::of(a2);
  op->vector2B = FsmVector2::of(b2);
  op->storeVector2Result = FsmVector2::of(out2);
  op->useVector2 = true;
  op->operation = V::CrossProduct;
  op->everyFrame = true;
  frames(1);
  EXPECT_EQ(out->value, (Vector3{0, 0, 6}));
  EXPECT_EQ(out2->value, (Vector2{7, 7})) << "only a reflection is handed on";
  op->operation = V::Reflect;
  // A none parameter still has a cell of its own, and the reflection passes through it on its way
  // to the vector2 result.
  op->storeVector3Result = FsmVector3::none();
  frames(1);
  EXPECT_EQ(out2->value, (Vector2{3, 28})) << "read back from the none result";
}

// The kkk operator runs from a record; through its virtual hooks it must do the same, with
// constants and none parameters (kept in the record), choices changed between frames (in code
// or by name: the record's copies of them must follow), no operation at all, and the work after
// the frame.
TEST_F(Vector3Operator, TheKkkOperatorDoesTheSameFromItsRecordAsThroughItsHooks) {
  // The before step changes the new action ahead of its first frame, and between changes it after
  // that frame; a null step is skipped. With the default operands an addition gives {5, 7, 9}, so
  // rows that switch to Subtract must show {-3, -3, -3} in the second frame. Rows that expect
  // zeros are those where the vector output is never written.
  struct RecordCase {
    const char* name;
    std::function<void(Vector3OperatorAdvancedkkk&)> before, between;
    Vector3 first, second;  // out after the first and the second frame
    bool finished = false;   // after the second frame
  };
  const RecordCase cases[] = {
      {"vector2 operands, the second none (zero)",
       [](auto& op) {
         op.useVector2 = true;
         op.vector2A = Vector2{2, 3};
         op.vector2B = FsmVector2::none();
       },
       nullptr, {2, 3, 0}, {2, 3, 0}},
      {"the operation changed between frames",
       nullptr, [](auto& op) { op.operation = V::Subtract; }, {5, 7, 9}, {-3, -3, -3}},
      {"useVector2 switched on between frames",
       [](auto& op) { op.vector2A = Vector2{1, 1}; },
       [](auto& op) { op.useVector2 = true; }, {5, 7, 9}, {1, 1, 0}},
      {"a constant second operand",
       [](auto& op) { op.vector2 = Vector3{10, 0, 0}; }, nullptr, {11, 2, 3}, {11, 2, 3}},
      {"no operation",
       [](auto& op) { op.operation = static_cast<V>(12); }, nullptr, {}, {}},
      {"a number into a none result",
       [](auto& op) {
         op.operation = V::DotProduct;
         op.storeFloatResult = FsmFloat::none();
       },
       nullptr, {}, {}},
      {"after the frame",
       [](auto& op) { op.updateType = UpdateType::OnLateUpdate; }, nullptr, {5, 7, 9}, {5, 7, 9}},
      {"the operation written by name between frames",
       nullptr,
       [](auto& op) {
         // Goes through the field's codec, as a write by field name does, and not through the
         // member. The reference cast throws if the codec is of another kind.
         const FieldInfo* f = op.type().findField("operation");
         const V subtract = V::Subtract;
         dynamic_cast<const WrappedFieldCodec&>(*f->codec).write(f->address(&op), &subtract);
       },
       {5, 7, 9}, {-3, -3, -3}},
      {"everyFrame switched off between frames: once more, then finished",
       nullptr,
       [](auto& op) {
         // Clearing everyFrame does not cancel the coming update: the product {4, 10, 18} is still
         // computed, and then the action finishes.
         op.everyFrame = false;
         op.operation = V::Multiply;
       },
       {5, 7, 9}, {4, 10, 18}, true},
  };
  for (const RecordCase& c : cases) {
    // The first index is the run mode, 1 for records and 0 for virtual hooks, and the second is
    // the frame.
    Vector3 outs[2][2];
    for (const bool directRows : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (directRows ? ", records" : ", virtual hooks"));
      engine().reset();
      // The switch is static and so applies to all actions; it is set before this pass builds and
      // starts its own.
      FsmStateAction::useDirectRows(directRows);
      engine().beginStaging();
      auto* op = add<Vector3OperatorAdvancedkkk>();
      op->everyFrame = true;
      if (c.before) c.before(*op);
      frames(1);
      outs[directRows][0] = out->value;
      if (c.between) c.between(*op);
      frames(1);
      outs[directRows][1] = out->value;
      EXPECT_EQ(op->Finished(), c.finished);
      // Goes back to records within each pass, so that the hook mode does not leak into later
      // tests.
      FsmStateAction::useDirectRows(true);
    }
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outs[1][0], c.first);
    EXPECT_EQ(outs[1][1], c.second);
    // The record run was just checked against the expected numbers, so matching it proves the hook
    // run as well.
    EXPECT_EQ(outs[0][0], outs[1][0]);
    EXPECT_EQ(outs[0][1], outs[1][1]);
  }
}

}  // namespace
}  // namespace kestrane
