// Records made from the description: the fields marked hot have cells there, bound whenever the
// parameter is bound anew, read by the pass at the places the compiler worked out, and a
// description or a layout that cannot be kept is refused before anything runs.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/fsm/fsm.h"
#include "platform/fsm/pass_rows.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Doubles `in` into `out` every frame, from its record; counts its steps there.
class Doubler : public FsmStateAction {
  KESTRANE_TYPE(Doubler)
 public:
  FsmFloat in;
  FsmInt unused;
  FsmFloat out;
  int plain = 0;
  Doubler() {
    setPasses(kUpdatePass);
    setRows(kRows);
  }
  struct Record {
    int steps = 0;
  };
  void OnUpdate() override { step(*this); }
  static void UpdateFrom(FsmRecord<Doubler>& r);
  int steps() const;
  template <class P>
  static void step(P& p) {
    cellOf<&Doubler::out>(p).setValue(2 * cellOf<&Doubler::in>(p).value());
  }
  static const FsmPassRows kRows;
};

KESTRANE_DESCRIBE_PLANNED(Doubler, Action) {
  return b.doc("Doubles a number every frame.")
      .base(describedType<FsmStateAction>)
      .field("in", &Doubler::in, kFieldHotValue)
      .field("unused", &Doubler::unused)
      .field("out", &Doubler::out, kFieldHot)
      .build();
}
const FsmPassRows Doubler::kRows = FsmPassRows::of<Doubler>();

void Doubler::UpdateFrom(FsmRecord<Doubler>& r) {
  step(r);
  ++recordValues(r).steps;
}
int Doubler::steps() const { return recordValues(*static_cast<FsmRecord<Doubler>*>(passCells())).steps; }

class PassRecords : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    engine().beginStaging();
    fsm = test::object("M")->AddComponent<Fsm>();
    action = fsm->addAction<Doubler>(fsm->addState("S"));
    result = fsm->variables.add<float>("result");
    action->out = FsmFloat::of(result);
    engine().endStaging();
    engine().commitStaged();
  }
  Fsm* fsm;
  Doubler* action;
  Variable<float>* result;
};

TEST_F(PassRecords, TheHotFieldsOfTheDescriptionAndNoOthersHaveCellsInDescriptionOrder) {
  const FsmRecordLayout& l = recordLayout<Doubler>();
  ASSERT_EQ(l.cells.size(), 2u);
  EXPECT_EQ(l.cells[0].member, memberOffset<Doubler>(&Doubler::in));
  EXPECT_EQ(l.cells[1].member, memberOffset<Doubler>(&Doubler::out));
  EXPECT_LT(l.cells[0].at, l.cells[1].at);
  EXPECT_EQ(l.cells[1].at, (pass_records::Slot<Doubler, &Doubler::out>::at));
  EXPECT_NO_THROW(pass_records::layOutAll());
}

// The pass runs the action from its record, and every binding of a parameter, before or while
// the state runs, reaches the record: a constant kept there, then another constant, then a
// variable, and the output rebound elsewhere.
TEST_F(PassRecords, EveryBindingOfAHotParameterReachesTheRecordTheStepReads) {
  action->in = 3.0f;
  frames(2);
  EXPECT_EQ(result->value, 6);
  EXPECT_GE(action->steps(), 1) << "the step ran from the record";
  action->in = 5.0f;
  frames(1);
  EXPECT_EQ(result->value, 10);
  Variable<float>* source = fsm->variables.add<float>("source", 7);
  action->in = FsmFloat::of(source);
  frames(1);
  EXPECT_EQ(result->value, 14);
  Variable<float>* other = fsm->variables.add<float>("other");
  action->out = FsmFloat::of(other);
  source->value = 1;
  frames(1);
  EXPECT_EQ(other->value, 2);
  EXPECT_EQ(result->value, 14);
  FsmFloat copy = action->in;  // a copy holds the binding but not the record
  copy = 100.0f;
  frames(1);
  EXPECT_EQ(other->value, 2);
}

TEST(PassRecordDescriptions, AFieldNoRecordCanKeepIsRefusedWhenDescribed) {
  EXPECT_THROW(TypeBuilder<Doubler>("Bad", TypeCategory::Action).field("plain", &Doubler::plain, kFieldHot),
               std::logic_error);
  EXPECT_THROW(TypeBuilder<Doubler>("Bad", TypeCategory::Action).fieldAt("x", [](Doubler& d) -> int& { return d.plain; }, kFieldHot),
               std::logic_error);
}

TEST(PassRecordDescriptions, ALayoutOtherThanTheCompiledOneIsRefused) {
  const FsmRecordLayout& l = recordLayout<Doubler>();
  const auto& plan = pass_records::Places<Doubler>::plan;
  EXPECT_NO_THROW(pass_records::checkPlan(l, plan.cells, plan.cellCount, plan.extrasAt, plan.actionAt, plan.size, "Doubler"));
  size_t moved[2] = {plan.cells[0], plan.cells[1] + 8};
  EXPECT_THROW(pass_records::checkPlan(l, moved, 2, plan.extrasAt, plan.actionAt, plan.size, "Doubler"), std::logic_error);
  EXPECT_THROW(pass_records::checkPlan(l, plan.cells, 1, plan.extrasAt, plan.actionAt, plan.size, "Doubler"), std::logic_error);
}

}  // namespace
}  // namespace kestrane
