// The standard actions content can use besides the game's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/ui.h"
#include "platform/fsm/actions/flow_actions.h"
#include "platform/fsm/actions/object_actions.h"
#include "platform/fsm/actions/variable_actions.h"
#include "platform/engine/register.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/register.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Tests that run the standard actions inside a small state machine and check what they leave
// behind: active states, variables, scene objects and log entries. SetUp builds an owner whose
// machine has Start and Done states while the engine is staging, so a test can still add actions
// and variables. The first run() commits the staged objects, which enters Start, and then advances
// frames; later calls only advance frames. A test that resets the engine has to build its own
// objects again before it runs.
class StandardActions : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    engine().beginStaging();
    owner = test::object("Owner");
    fsm = owner->AddComponent<Fsm>();
    fsm->name = "Logic";
    start = fsm->addState("Start");
    done = fsm->addState("Done");
    fsm->addTransition(start, "DONE", done);
    fsm->addTransition(start, "EQUAL", done);
  }
  // The staged check makes the commit happen once: a test may call run() several times and each
  // call continues the same machine. Whatever Start needs on enter must be set before the first
  // call.
  void run(int n = 1) {
    if (owner->staged()) {
      engine().endStaging();
      engine().commitStaged();
    }
    frames(n);
  }
  // Plain pointers into the scene that SetUp built. After engine().reset() they no longer refer to
  // live objects and must be assigned again before use.
  GameObject* owner;
  Fsm* fsm;
  FsmState* start;
  FsmState* done;
};

TEST_F(StandardActions, WaitSendsItsEventAfterItsTime) {
  auto* w = fsm->addAction<Wait>(start);
  // The checks fall after frames 5 and 7, either side of the sixth, so rounding in the summed
  // frame times cannot decide the result.
  w->time = 0.1f;  // six frames of 1/60 s
  w->finishEvent = FsmEvent::named("DONE");
  run(5);
  EXPECT_EQ(fsm->activeStateName(), "Start");
  run(2);
  EXPECT_EQ(fsm->activeStateName(), "Done");
}

TEST_F(StandardActions, SendEventAtOnceOrDelayedToAnotherMachine) {
  GameObject* other = test::object("Other");
  Fsm* target = other->AddComponent<Fsm>();
  target->name = "Door";
  FsmState* closed = target->addState("Closed");
  target->addTransition(closed, "OPEN", target->addState("Open"));
  auto* s = fsm->addAction<SendEvent>(start);
  s->eventTarget.target = FsmEventTarget::Target::GameObjectFsm;
  s->eventTarget.object = other;
  s->eventTarget.fsmName = "Door";
  s->sendEvent = FsmEvent::named("OPEN");
  // Three frames of 1/60 s: the door is still closed after two and open after four.
  s->delay = 0.05f;
  run(2);
  EXPECT_EQ(target->activeStateName(), "Closed");
  run(2);
  EXPECT_EQ(target->activeStateName(), "Open");
}

TEST_F(StandardActions, CompareSendsTheOutcome) {
  struct Case {
    int a, b;
    const char* state;
  } cases[] = {{1, 1, "Equal"}, {1, 2, "Less"}, {3, 2, "Greater"}};
  for (const Case& c : cases) {
    // Each case starts from an empty engine, so the loop uses its own o and m instead of the
    // fixture's members and does the staging and commit that run() would do for owner.
    engine().reset();
    engine().beginStaging();
    GameObject* o = test::object("O");
    Fsm* m = o->AddComponent<Fsm>();
    // S is added before the outcome states because the machine begins in the first state added.
    FsmState* s = m->addState("S");
    m->addTransition(s, "EQ", m->addState("Equal"));
    m->addTransition(s, "LT", m->addState("Less"));
    m->addTransition(s, "GT", m->addState("Greater"));
    auto* cmp = m->addAction<IntCompare>(s);
    cmp->a = c.a;
    cmp->b = c.b;
    cmp->equal = FsmEvent::named("EQ");
    cmp->lessThan = FsmEvent::named("LT");
    cmp->greaterThan = FsmEvent::named("GT");
    engine().endStaging();
    engine().commitStaged();
    frames(1);
    EXPECT_EQ(m->activeStateName(), c.state) << c.a << " vs " << c.b;
  }
}

TEST_F(StandardActions, AddAndSetActionsWriteTheirVariable) {
  auto* score = fsm->variables.add<int>("score", 5);
  auto* dist = fsm->variables.add<float>("dist", 0);
  auto* add = fsm->addAction<IntAdd>(start);
  add->variable = FsmInt::of(score);
  add->add = -7;
  auto* grow = fsm->addAction<FloatAdd>(start);
  grow->variable = FsmFloat::of(dist);
  grow->add = 6.0f;
  // 6 per second is 0.1 a frame at 1/60 s; 30 frames plus the one on enter make 31 adds, about
  // 3.1.
  grow->perSecond = true;
  grow->everyFrame = true;
  run(30);
  EXPECT_EQ(score->value, -2);             // once: its everyFrame is off
  EXPECT_NEAR(dist->value, 6.0f * 31 / 60, 1e-4);  // on enter, then every frame
}

TEST_F(StandardActions, SetGameObjectNotifiesSubscribers) {
  auto* var = fsm->variables.add<Ref<GameObject>>("target");
  int calls = 0;
  // The callback is a plain function without captures, so the counter reaches it through the
  // context pointer. Subscribing before the run lets the count show that the action's single write
  // notifies exactly once.
  var->subscribe(&calls, [](void* c) { ++*static_cast<int*>(c); });
  auto* set = fsm->addAction<SetGameObject>(start);
  set->variable = FsmGameObject::of(var);
  set->gameObject = Ref<GameObject>(test::object("Wall"));
  run(1);
  EXPECT_EQ(var->value->name, "Wall");
  EXPECT_EQ(calls, 1);
}

TEST_F(StandardActions, PositionActivationAndDestruction) {
  // Box is a child of owner, so its local (1, 0, 0) and the owner's (0, 2, 0) give the world
  // position (1, 2, 0) expected below. A local reading would give (1, 0, 0).
  GameObject* box = test::object("Box", owner, {1, 0, 0});
  auto* pos = fsm->variables.add<Vector3>("pos");
  auto* target = fsm->variables.add<Ref<GameObject>>("box", box);
  owner->transform().setLocalPosition({0, 2, 0});
  auto* get = fsm->addAction<GetPosition>(start);
  // Reset comes before the assignments, so the values written here are the ones the action runs
  // with.
  get->Reset();
  get->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(target)};
  get->vector = FsmVector3::of(pos);
  auto* off = fsm->addAction<ActivateGameObject>(start);
  off->Reset();
  off->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(target)};
  off->activate = false;
  run(1);
  EXPECT_EQ(pos->value, (Vector3{1, 2, 0}));
  EXPECT_FALSE(box->activeInHierarchy());
  // Added to Done while the machine is still in Start, so it runs when DONE is sent below, inside
  // SendEvent and before another frame passes.
  auto* kill = fsm->addAction<DestroyObject>(done);
  kill->Reset();
  kill->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(target)};
  fsm->SendEvent("DONE");
  EXPECT_EQ(target->value.get(), nullptr);  // absent at once
  run(1);
  EXPECT_TRUE(owner->children().empty());   // freed at the end of the frame
}

TEST_F(StandardActions, CallMethodAndFieldsByName) {
  GameObject* ui = test::object("UI");
  Button* button = ui->AddComponent<Button>();
  Slider* slider = ui->AddComponent<Slider>();
  // The button's click list names the machine by object, name and event, which closes the loop: an
  // action in Start clicks the button, and the button sends DONE back to the same machine.
  EventCall call;
  call.object = owner;
  call.fsm = "Logic";
  call.event = "DONE";
  button->onClick.calls.push_back(call);
  auto* value = fsm->variables.add<float>("value", 0.25f);
  // Starts at 0, so the 1 checked later can only have come from the slider's maxValue.
  auto* read = fsm->variables.add<float>("read", 0);
  auto* set = fsm->addAction<SetField>(start);
  set->Reset();
  set->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(fsm->variables.add<Ref<GameObject>>("ui", ui))};
  set->component = "Slider";
  set->field = "value";
  set->value.variable = value;
  auto* get = fsm->addAction<GetField>(start);
  get->Reset();
  get->gameObject = set->gameObject;
  get->component = "Slider";
  get->field = "maxValue";
  get->value.variable = read;
  // Comes last in Start because its click moves the machine to Done; the two field actions have
  // done their work by then.
  auto* click = fsm->addAction<CallMethod>(start);
  click->Reset();
  click->gameObject = set->gameObject;
  click->component = "Button";
  click->method = "Click";
  registerEngineTypes();
  registerFsmTypes();  // lets event lists reach machines
  run(1);
  EXPECT_FLOAT_EQ(slider->value, 0.25f);
  EXPECT_FLOAT_EQ(read->value, 1.0f);
  EXPECT_EQ(fsm->activeStateName(), "Done");  // the button's event list reached the machine
}

// Parameters are read when they are used: an action sees what an earlier action of the same
// pass wrote, on enter and again every frame.
TEST_F(StandardActions, ParametersAreReadAtTheMomentOfUse) {
  auto* n = fsm->variables.add<int>("n", 0);
  auto* step = fsm->variables.add<int>("step", 1);
  auto* setStep = fsm->addAction<SetIntValue>(start);
  setStep->variable = FsmInt::of(step);
  setStep->value = FsmInt::of(n);  // step = n, then n += step
  setStep->everyFrame = true;
  auto* add = fsm->addAction<IntAdd>(start);
  add->variable = FsmInt::of(n);
  add->add = FsmInt::of(step);
  add->everyFrame = true;
  // Written after both actions were set up: they hold the variable, not the value it had at that
  // time. Had the add kept step's first value of 1, n would be 3 after the first run instead of 4.
  n->value = 1;
  run(1);  // enter: step 1, n 2; first frame: step 2, n 4
  EXPECT_EQ(n->value, 4);
  run(1);
  // Third pass: step becomes 4, then n becomes 8.
  EXPECT_EQ(n->value, 8);
}

TEST_F(StandardActions, DebugLogWritesTextThenValue) {
  auto* lives = fsm->variables.add<int>("lives", 3);
  auto* log = fsm->addAction<DebugLog>(start);
  log->text = std::string("Lives left:");
  log->value.variable = lives;
  log->level = LogLevel::Warning;
  run(1);
  // Stops the test here if nothing was logged, since back() on an empty list is undefined.
  ASSERT_FALSE(engine().log.entries().empty());
  EXPECT_EQ(engine().log.entries().back().text, "Lives left: 3");
  EXPECT_EQ(engine().log.entries().back().level, LogLevel::Warning);
}

// Wait and IntAdd run from records in the frame pass; through their virtual hooks they must do
// the same: the time counted from enter, a time changed while waiting, a counter that wraps, a
// second entry counting from zero.
TEST_F(StandardActions, WaitAndIntAddDoTheSameFromTheirRecordsAsThroughTheirHooks) {
  // Indexed by directRows: 0 holds the run through the hooks, 1 the run from records.
  std::vector<std::string> seen[2];
  for (const bool directRows : {true, false}) {
    SCOPED_TRACE(directRows ? "records" : "virtual hooks");
    engine().reset();
    // The mode is chosen after the reset and before any machine is built, so the whole run uses
    // one path.
    FsmStateAction::useDirectRows(directRows);
    engine().beginStaging();
    owner = test::object("Owner");
    fsm = owner->AddComponent<Fsm>();
    fsm->name = "Logic";
    start = fsm->addState("Start");
    done = fsm->addState("Done");
    fsm->addTransition(start, "DONE", done);
    // Done has no transition of its own, so a global one is what brings the machine back to Start.
    fsm->addGlobalTransition("AGAIN", start);
    // The first add reaches INT32_MAX exactly and the second passes it by two, landing on
    // INT32_MIN + 1.
    auto* n = fsm->variables.add<int>("n", INT32_MAX - 2);
    auto* w = fsm->addAction<Wait>(start);
    // Sixty frames, far more than this test runs before its first check for Done; only the shorter
    // time set below can end the wait by then.
    w->time = 1.0f;
    w->finishEvent = FsmEvent::named("DONE");
    auto* add = fsm->addAction<IntAdd>(start);
    add->variable = FsmInt::of(n);
    add->add = 2;
    add->everyFrame = true;
    run(1);  // enter and the first frame: two adds
    EXPECT_EQ(n->value, INT32_MIN + 1) << "wraps like 32-bit integers";
    w->time = 0.1f;  // six frames of 1/60 s from enter: the change reaches the record
    run(4);
    EXPECT_EQ(fsm->activeStateName(), "Start");
    EXPECT_EQ(n->value, INT32_MIN + 9);
    run(2);
    EXPECT_EQ(fsm->activeStateName(), "Done");
    // Taken after the state is left, so the test does not depend on whether the add still runs in
    // the frame that ends the wait.
    const int left = n->value;
    run(3);
    EXPECT_EQ(n->value, left) << "no add once the state is left";
    fsm->SendEvent("AGAIN");  // entered again: the wait counts from zero
    for (int f = 0; f < 8; ++f) {
      run(1);
      // State and counter go into one string, so the final comparison also catches a difference in
      // the frame where the state changes.
      seen[directRows].push_back(fsm->activeStateName() + " " + std::to_string(n->value));
    }
    // Index 4 is the fifth frame after the second entry, still short of 0.1 s. Time carried over
    // from the first entry would have ended the wait already.
    EXPECT_EQ(seen[directRows][4].substr(0, 5), "Start");
    EXPECT_EQ(seen[directRows].back().substr(0, 4), "Done");
    // The switch is static and outlasts the engine, so it is put back for the tests that follow.
    FsmStateAction::useDirectRows(true);
  }
  EXPECT_EQ(seen[0], seen[1]);
}

}  // namespace
}  // namespace kestrane
