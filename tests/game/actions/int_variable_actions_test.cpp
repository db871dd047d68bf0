// Reading, combining and writing back another machine's int variable, and watching it change.
#include <gtest/gtest.h>

#include <climits>

#include "game/actions/get_fsm_int_changed_kkk.h"
#include "game/actions/get_set_fsm_int_operator_kkk.h"
#include "game/machine_fixture.h"

namespace kestrane {
namespace {

using Op = GetSetFSMIntOperatorKKK::Operation;

// Sets up two machines: Score on a Keeper object, which owns the int, and Logic on a Player
// object, whose Act state holds the action under test. The action reaches the keeper through an
// object variable, so a test can take the target away or give it back while the machine runs. The
// result variable starts at -99, a value no test expects from a calculation, so finding it
// unchanged proves that nothing was stored. Idle gives tests a place to leave Act for, so that it
// can be entered again.
class IntActions : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    keeper = test::object("Keeper");
    scoreFsm = machine(keeper, "Score");
    scoreFsm->addState("Keep");
    score = var<int>(scoreFsm, "score");
    player = test::object("Player");
    fsm = machine(player, "Logic");
    act = fsm->addState("Act");
    idle = fsm->addState("Idle");
    fsm->addGlobalTransition("ACT", act);
    fsm->addGlobalTransition("IDLE", idle);
    fsm->addTransition(act, "CHANGED", idle);
    keeperVar = var<Ref<GameObject>>(fsm, "keeper", Ref<GameObject>(keeper));
    result = var<int>(fsm, "result", -99);
  }
  // Binds the operand as a constant and the result to the variable, then returns the action so
  // that a test can override single fields before the first frame.
  GetSetFSMIntOperatorKKK* oper(Op op, int operand) {
    auto* a = test::addAction<GetSetFSMIntOperatorKKK>(fsm, act);
    a->gameObject.mode = FsmOwnerDefault::Mode::Variable;
    a->gameObject.gameObject = FsmGameObject::of(keeperVar);
    a->fsmName = std::string("Score");
    a->variableName = std::string("score");
    a->operation = op;
    a->integer = operand;
    a->storeResult = FsmInt::of(result);
    return a;
  }
  GetFSMIntChangedKKK* watcher() {
    auto* a = test::addAction<GetFSMIntChangedKKK>(fsm, act);
    a->gameObject.mode = FsmOwnerDefault::Mode::Variable;
    a->gameObject.gameObject = FsmGameObject::of(keeperVar);
    a->fsmName = std::string("Score");
    a->variableName = std::string("score");
    // The fixture has no transition for SEEN, so a report stores its value and leaves Act active
    // until a test adds one.
    a->changedEvent = FsmEvent::named("SEEN");
    a->storeResult = FsmInt::of(result);
    return a;
  }
  GameObject *keeper, *player;
  Fsm *scoreFsm, *fsm;
  FsmState *act, *idle;
  Variable<int>*score, *result;
  Variable<Ref<GameObject>>* keeperVar;
};

struct OperatorCase {
  Op op;
  int a, b, expected;
};

// The edge rows fix the arithmetic: -7 / 2 truncates toward zero to -3, INT_MAX + 1 wraps to
// INT_MIN, 65536 * 65536 is 2^32 and keeps 0 in its low 32 bits, and INT_MIN / -1 wraps back to
// INT_MIN.
TEST_F(IntActions, OperatorsCombineAndWriteBackInTheFrameOfEntry) {
  const OperatorCase cases[] = {
      {Op::Subtract, 10, 3, 7},          {Op::Divide, 7, 2, 3},         {Op::Divide, -7, 2, -3},
      {Op::Add, INT_MAX, 1, INT_MIN},    {Op::Min, 4, 4, 4},            {Op::Max, 4, 4, 4},
      {Op::Min, -2, 5, -2},              {Op::Max, -2, 5, 5},           {Op::Multiply, 65536, 65536, 0},
      {Op::Divide, INT_MIN, -1, INT_MIN}, {Op::Subtract, INT_MIN, 1, INT_MAX},
  };
  GetSetFSMIntOperatorKKK* a = oper(Op::Add, 0);
  // Starting in Idle keeps the action from running before the first row is filled in.
  fsm->setStartState(idle);
  commit();
  frames(1);
  for (const OperatorCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " op " + std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.b));
    a->operation = c.op;
    a->integer = c.b;
    score->value = c.a;
    // The checks follow the event with no frame in between, so the result must be written during
    // entry itself.
    fsm->SendEvent("ACT");
    EXPECT_EQ(score->value, c.expected);
    EXPECT_EQ(result->value, c.expected);
    EXPECT_TRUE(a->Finished());
    // Leaves Act so that the next row's ACT is a fresh entry.
    fsm->SendEvent("IDLE");
  }
  EXPECT_FALSE(engine().log.contains("Divide by 0"));
}

// Both the target, 12, and the result, -99, keep their values, so the failed division is neither
// written back nor stored.
TEST_F(IntActions, DivideByZeroChangesNothingAndWarnsOnce) {
  oper(Op::Divide, 0);
  score->value = 12;
  frames(1);
  EXPECT_EQ(score->value, 12);
  EXPECT_EQ(result->value, -99);
  EXPECT_EQ(engine().log.count("GetSetFSMIntOperatorKKK in Player/Logic, state Act: Divide by 0"), 1u);
}

TEST_F(IntActions, ANoneResultStillReachesTheTarget) {
  GetSetFSMIntOperatorKKK* a = oper(Op::Add, 5);
  a->storeResult = FsmInt::none();
  score->value = 1;
  frames(1);
  EXPECT_EQ(score->value, 6);
}

// The Score machine has no variable named lives, so both the read and the write-back fall through
// to the global: 3 - 1 = 2.
TEST_F(IntActions, AGlobalIsReachedWhenTheMachineHasNoSuchVariable) {
  Variable<int>* lives = globalVariables().add<int>("lives", 3);
  GetSetFSMIntOperatorKKK* a = oper(Op::Subtract, 1);
  a->variableName = std::string("lives");
  frames(1);
  EXPECT_EQ(lives->value, 2);
  // Removes lives again, so that a later lookup by that name cannot find this test's variable.
  globalVariables().clear();
}

// The score starts at 0, so ending at 2 shows that the fallback served both the read and the
// write.
TEST_F(IntActions, AnUnknownMachineNameWarnsAndUsesTheFirstMachine) {
  GetSetFSMIntOperatorKKK* a = oper(Op::Add, 2);
  a->fsmName = std::string("Scor");
  frames(1);
  EXPECT_EQ(engine().log.count("Could not find FSM: Scor"), 2u) << "the entry's lookup and the write-back's";
  EXPECT_EQ(score->value, 2);
}

// An empty object reference is not an error here: no warning is logged in either frame, and the
// action goes on waiting.
TEST_F(IntActions, NoObjectLeavesTheActionUnfinishedAndSilent) {
  GetSetFSMIntOperatorKKK* a = oper(Op::Add, 2);
  keeperVar->value = Ref<GameObject>();
  frames(2);
  EXPECT_FALSE(a->Finished());
  EXPECT_EQ(result->value, -99);
  EXPECT_TRUE(engine().log.entries().empty());
}

// Values are compared once a frame, so a change undone before the next frame goes unseen. Later 5
// is reported against 3, and then 3 against 5, which works because the reference moves along with
// each report.
TEST_F(IntActions, ChangesAreSeenOncePerFrameAgainstTheValueOnEntry) {
  watcher();
  score->value = 3;
  frames(1);  // the value on entry is the reference
  EXPECT_EQ(result->value, -99);
  // 3 -> 5 -> 3 between two frames: nothing to report.
  score->value = 5;
  score->value = 3;
  frames(1);
  EXPECT_EQ(fsm->activeStateName(), "Act");
  EXPECT_EQ(result->value, -99);
  std::vector<int> seen;
  fsm->addTransition(act, "SEEN", act);  // re-entry keeps the reference value it read last
  score->value = 5;
  frames(1);
  seen.push_back(result->value);
  score->value = 3;
  frames(1);
  seen.push_back(result->value);
  EXPECT_EQ(seen, (std::vector<int>{5, 3}));
}

// With no keeper on entry there is nothing to read and the reference stays 0. When the keeper
// appears, its 4 differs from 0 and counts as a change, although the score itself never moved in
// the meantime.
TEST_F(IntActions, AMachineFoundLaterReportsAgainstTheOlderPreviousValue) {
  GetFSMIntChangedKKK* w = watcher();
  keeperVar->value = Ref<GameObject>();
  score->value = 4;
  frames(1);
  EXPECT_EQ(w->previousValue, 0);
  keeperVar->value = Ref<GameObject>(keeper);
  frames(1);
  EXPECT_EQ(result->value, 4);
  EXPECT_EQ(w->previousValue, 4);
}

}  // namespace
}  // namespace kestrane
