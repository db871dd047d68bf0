// How a machine runs its actions: hook order, finishing, state changes mid-pass, the loop guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fsm/fsm.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Runs small machines made of Probe actions and compares what the probes wrote here, as "tag:hook"
// strings in call order, with the expected order, or checks which state is active. The fixture
// opens staging and creates one machine on "Ball"; a test adds states, probes and transitions, and
// its first frames() call commits the scene, which prepares and starts the machine. The journal
// outlives a single test, so SetUp clears it, and some tests clear it again to look at one frame
// alone.
std::vector<std::string> journal;

// Writes every hook it receives into the journal; can finish or send an event from a hook.
class Probe : public FsmStateAction {
 public:
  static const TypeInfo& Type() {
    static const TypeInfo t = TypeBuilder<Probe>("Probe", TypeCategory::Action).base(FsmStateAction::Type()).build();
    return t;
  }
  const TypeInfo& type() const override { return Type(); }
  std::string tag;
  bool finishOnEnter = false;
  // Updates are counted from 1, so -1 is never reached; 2 finishes the action in its second
  // update.
  int finishAfterUpdates = -1;
  std::string sendOnEnter;
  std::string sendOnUpdate;
  int updates = 0;

  void OnPreprocess() override { note("preprocess"); }
  void Init() override { note("init"); }
  void OnEnter() override {
    note("enter");
    // Counts per visit: a probe that is entered again needs its full number of updates again.
    updates = 0;
    if (finishOnEnter) Finish();
    if (!sendOnEnter.empty()) fsm().SendEvent(sendOnEnter);
  }
  void OnUpdate() override {
    note("update");
    if (++updates == finishAfterUpdates) Finish();
    if (!sendOnUpdate.empty()) fsm().SendEvent(sendOnUpdate);
  }
  void OnFixedUpdate() override { note("fixed"); }
  void OnLateUpdate() override { note("late"); }
  void OnExit() override { note("exit"); }
  void note(const std::string& hook) { journal.push_back(tag + ":" + hook); }
};

// Probes that say they work in some passes only.
class UpdateProbe : public Probe {
 public:
  UpdateProbe() { setPasses(kUpdatePass); }
};
class FixedUpdateProbe : public Probe {
 public:
  FixedUpdateProbe() { setPasses(kFixedUpdatePass); }
};
class PasslessProbe : public Probe {
 public:
  // An empty mask keeps the action out of the pass walks; it still gets preprocess, init and
  // enter, and its state still waits for it to finish.
  PasslessProbe() { setPasses(0); }
};

class MachineTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    journal.clear();
    // Built like content: staged, so the machine is prepared once it is complete.
    engine().beginStaging();
    owner = test::object("Ball");
    fsm = owner->AddComponent<Fsm>();
    fsm->name = "Motion";
  }
  // Hides the base version so that a test can fill in states first: the first call ends staging
  // and commits, later calls find the owner no longer staged and just advance.
  void frames(int n) {
    if (owner->staged()) {
      engine().endStaging();
      engine().commitStaged();
    }
    test::EngineTest::frames(n);
  }
  template <class P = Probe>
  P* probe(FsmState* s, const std::string& tag) {
    P* p = fsm->addAction<P>(s);
    p->tag = tag;
    return p;
  }
  GameObject* owner;
  Fsm* fsm;
};

TEST_F(MachineTest, PreparesEveryActionInStateAndListOrderThenEntersTheStart) {
  FsmState* a = fsm->addState("A");
  FsmState* b = fsm->addState("B");
  probe(a, "a1");
  probe(a, "a2");
  probe(b, "b1");
  // Late updates have to be asked for; without this call the two late entries would be missing
  // from the journal.
  fsm->handleLateUpdate();
  frames(1);
  // Preparation goes through all states, b included although it is never entered, and completes
  // one hook for the whole machine before the next. Entry and the first update fall in the same
  // frame.
  std::vector<std::string> want{"a1:preprocess", "a2:preprocess", "b1:preprocess", "a1:init", "a2:init", "b1:init",
                                "a1:enter",      "a2:enter",      "a1:update",     "a2:update", "a1:late", "a2:late"};
  EXPECT_EQ(journal, want);
}

TEST_F(MachineTest, PhysicsStepsOnlyReachMachinesThatAskedForThem) {
  FsmState* a = fsm->addState("A");
  probe(a, "a");
  frames(3);  // 3/60 s holds two physics steps of 0.02 s
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:fixed"), 0);
  fsm->handleFixedUpdate();
  journal.clear();
  frames(3);
  // The first 0.05 s used up 0.04 s in steps and left 0.01 s; with 0.05 s more, 0.06 s gives three
  // steps.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:fixed"), 3);
}

TEST_F(MachineTest, PassesWalkOnlyTheActionsThatWorkInThemInListOrder) {
  FsmState* a = fsm->addState("A");
  probe<FixedUpdateProbe>(a, "fixed");
  probe(a, "all");
  probe<UpdateProbe>(a, "update");
  probe<PasslessProbe>(a, "none");
  fsm->handleFixedUpdate();
  fsm->handleLateUpdate();
  frames(2);  // the second frame holds a physics step
  journal.erase(journal.begin(), journal.begin() + 8);  // preprocess and init
  // One frame is about 0.017 s, short of a 0.02 s step, so the fixed entries first appear in the
  // second frame, ahead of its updates.
  std::vector<std::string> want{"fixed:enter", "all:enter", "update:enter", "none:enter",  // first frame
                                "all:update",  "update:update", "all:late",
                                "fixed:fixed", "all:fixed",  // second frame
                                "all:update",  "update:update", "all:late"};
  EXPECT_EQ(journal, want);
}

TEST_F(MachineTest, APassWithNoActionToWalkStillEndsAFinishedState) {
  FsmState* a = fsm->addState("A");
  fsm->addState("B");
  PasslessProbe* waiting = probe<PasslessProbe>(a, "waiting");
  fsm->addTransition(a, "FINISHED", fsm->findState("B"));
  frames(1);
  EXPECT_EQ(fsm->activeStateName(), "A");
  // No pass walks this action, so the machine has to notice the finish by itself in its next pass
  // and follow FINISHED to B.
  waiting->Finish();  // from outside any hook of the machine
  frames(1);
  EXPECT_EQ(fsm->activeStateName(), "B");
}

TEST_F(MachineTest, ActionsAddedToTheActiveStateWaitForItsNextEntry) {
  FsmState* a = fsm->addState("A");
  fsm->addGlobalTransition("AGAIN", a);
  probe(a, "first");
  frames(1);
  for (int i = 0; i < 8; ++i) probe(a, "late" + std::to_string(i));  // the state's lists grow
  journal.clear();
  frames(1);
  EXPECT_EQ(journal, std::vector<std::string>{"first:update"});
  // Re-entry through the global transition happens inside this call, so clearing the journal
  // afterwards drops the exit and enter entries and leaves the update to be counted.
  fsm->SendEvent("AGAIN");
  journal.clear();
  frames(1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late7:update"), 1);
}

TEST_F(MachineTest, FinishedWhenEveryActionHasFinished) {
  FsmState* a = fsm->addState("A");
  FsmState* b = fsm->addState("B");
  probe(a, "quick")->finishOnEnter = true;
  // Frame 1 gives slow its first update, so A stays active although quick is done; frame 2 gives
  // the second, and the state ends.
  probe(a, "slow")->finishAfterUpdates = 2;
  probe(b, "b");
  fsm->addTransition(a, "FINISHED", b);
  frames(1);
  EXPECT_EQ(fsm->activeStateName(), "A");
  // The finished action gets no more updates.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "quick:update"), 0);
  frames(1);
  EXPECT_EQ(fsm->activeStateName(), "B");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "quick:exit"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "slow:exit"), 1);
}

TEST_F(MachineTest, DisabledActionCountsAsFinishedAndGetsNoHooks) {
  FsmState* a = fsm->addState("A");
  FsmState* b = fsm->addState("B");
  Probe* off = probe(a, "off");
  off->enabled = false;
  probe(a, "on")->finishOnEnter = true;
  fsm->addTransition(a, "FINISHED", b);
  frames(1);
  EXPECT_EQ(fsm->activeStateName(), "B");
  // rfind at position 0 is a prefix test: lines of off may be preprocess or init and nothing else,
  // so a disabled action is still prepared.
  for (const std::string& line : journal) EXPECT_TRUE(line.rfind("off:", 0) != 0 || line == "off:preprocess" || line == "off:init") << line;
}

TEST_F(MachineTest, StateChangeDuringEnterSkipsTheRestOfTheState) {
  FsmState* a = fsm->addState("A");
  FsmState* b = fsm->addState("B");
  probe(a, "first")->sendOnEnter = "GO";
  probe(a, "second");
  probe(b, "b");
  fsm->addTransition(a, "GO", b);
  frames(1);
  EXPECT_EQ(fsm->activeStateName(), "B");
  std::vector<std::string> entered;
  for (auto& l : journal)
    if (l.find(":enter") != std::string::npos || l.find(":exit") != std::string::npos) entered.push_back(l);
  // second was never entered, so it gets no exit either.
  EXPECT_EQ(entered, (std::vector<std::string>{"first:enter", "first:exit", "b:enter"}));
}

TEST_F(MachineTest, StateChangeDuringUpdateSkipsTheRestOfThePass) {
  FsmState* a = fsm->addState("A");
  FsmState* b = fsm->addState("B");
  probe(a, "first")->sendOnUpdate = "GO";
  probe(a, "second");
  probe(b, "b");
  fsm->addTransition(a, "GO", b);
  frames(1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "second:update"), 0);
  // Unlike a change during enter, second had already been entered here, so it is owed its exit.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "second:exit"), 1);
  EXPECT_EQ(fsm->activeStateName(), "B");
}

TEST_F(MachineTest, GlobalTransitionsAnswerWhenTheStateDoesNot) {
  FsmState* a = fsm->addState("A");
  FsmState* b = fsm->addState("B");
  FsmState* c = fsm->addState("C");
  fsm->addTransition(a, "HIT", b);
  fsm->addGlobalTransition("HIT", c);
  fsm->addGlobalTransition("RESET", a);
  // Starts the machine by hand in A; no frame runs, so the checks show that SendEvent changes the
  // state before it returns. The states are empty, but with no FINISHED transition they stay.
  fsm->begin();
  fsm->SendEvent("HIT");
  EXPECT_EQ(fsm->activeStateName(), "B");  // the state's own transition wins
  fsm->SendEvent("HIT");
  EXPECT_EQ(fsm->activeStateName(), "C");
  fsm->SendEvent("NOBODY");
  EXPECT_EQ(fsm->activeStateName(), "C");
  fsm->SendEvent("RESET");
  EXPECT_EQ(fsm->activeStateName(), "A");
}

TEST_F(MachineTest, EndlessLoopStopsForTheFrameWithAnErrorNamingMachineAndStates) {
  FsmState* ping = fsm->addState("Ping");
  FsmState* pong = fsm->addState("Pong");
  fsm->addTransition(ping, "FINISHED", pong);
  fsm->addTransition(pong, "FINISHED", ping);
  frames(1);  // empty states finish at once, so they bounce forever
  ASSERT_EQ(engine().log.count("more than 1000 state changes in one frame"), 1u);
  const std::string& text = engine().log.entries().back().text;
  EXPECT_NE(text.find("Ball/Motion"), std::string::npos);
  EXPECT_NE(text.find("Ping"), std::string::npos);
  EXPECT_NE(text.find("Pong"), std::string::npos);
  frames(1);  // stopped for that frame only: the next frame runs (and stops) again
  EXPECT_EQ(engine().log.count("more than 1000 state changes in one frame"), 2u);
}

TEST_F(MachineTest, FindByNameFallsBackToTheFirstMachineWithAWarning) {
  Fsm* second = owner->AddComponent<Fsm>();
  second->name = "Score";
  EXPECT_EQ(Fsm::Find(owner, "Score"), second);
  // An empty name asks for the first machine and is no failed search, so nothing is logged; an
  // unknown name gives the same machine but does warn.
  EXPECT_EQ(Fsm::Find(owner, ""), fsm);
  EXPECT_FALSE(engine().log.contains("Could not find FSM"));
  EXPECT_EQ(Fsm::Find(owner, "Nope"), fsm);
  EXPECT_TRUE(engine().log.contains("Could not find FSM: Nope"));
  EXPECT_EQ(Fsm::Find(test::object("Empty"), "Motion"), nullptr);
}

TEST_F(MachineTest, TraceWritesOneLinePerStateChange) {
  std::vector<std::string> lines;
  engine().trace = [&](const std::string& l) { lines.push_back(l); };
  FsmState* a = fsm->addState("Move");
  FsmState* b = fsm->addState("Bounce");
  fsm->addTransition(a, "HIT", b);
  fsm->begin();
  fsm->SendEvent("HIT");
  // Entering the start state through begin() writes no line, so HIT accounts for the one expected;
  // its frame is 0 because no frame has run.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(json::parse(lines[0]), json::parse(R"({"frame":0,"fsm":"Ball/Motion","event":"HIT","from":"Move","to":"Bounce"})"));
}

}  // namespace
}  // namespace kestrane
