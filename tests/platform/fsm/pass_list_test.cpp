// How the machines' pass lists keep up with what happens while a pass runs: states entered and
// left by the machine being run and by others, actions finishing, machines switched off,
// destroyed or started late, and slots of machines that are gone dropped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/fsm/fsm.h"
#include "platform/fsm/machine_arena.h"
#include "platform/fsm/pass_rows.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

std::vector<std::string> journal;

// Notes every per-step hook it gets; what it does besides is up to the test.
class Step : public FsmStateAction {
 public:
  static const TypeInfo& Type() {
    static const TypeInfo t = TypeBuilder<Step>("PassListStep", TypeCategory::Action).base(FsmStateAction::Type()).build();
    return t;
  }
  const TypeInfo& type() const override { return Type(); }
  std::string tag;
  int updates = 0;
  std::function<void(Step&)> onUpdate, onLate;

  void OnEnter() override { note("enter"); }
  void OnUpdate() override {
    note("update");
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  void OnFixedUpdate() override { note("fixed"); }
  void OnLateUpdate() override {
    note("late");
    if (onLate) onLate(*this);
  }
  void OnExit() override { note("exit"); }
  void note(const char* hook) { journal.push_back(tag + ":" + hook); }
};

// A type whose hooks the passes call directly, and a subclass that must still be called through
// the virtual table.
class DirectStep : public Step {
 public:
  DirectStep() { setRows(kRows); }
  static const FsmPassRows kRows;
};
const FsmPassRows DirectStep::kRows = FsmPassRows::of<DirectStep>();
class DerivedStep : public DirectStep {
 public:
  void OnUpdate() override { note("derived update"); }
};

// Runs a component's frame hook between machines.
class Between : public Component {
 public:
  void Update() override { journal.push_back("between:update"); }
};

class PassLists : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    journal.clear();
    engine().beginStaging();  // machines are complete before they are prepared
  }
  void frames(int n) {
    if (!committed) {
      engine().endStaging();
      engine().commitStaged();
      committed = true;
    }
    test::EngineTest::frames(n);
  }
  // One frame's journal.
  std::vector<std::string> frame() {
    journal.clear();
    frames(1);
    return journal;
  }
  Fsm* machine(const std::string& name) {
    Fsm* m = test::object(name)->AddComponent<Fsm>();
    m->name = std::string("M");  // moved in: GCC 12 at -O3 warns falsely (-Wrestrict) on assigning the literal
    return m;
  }
  Step* step(Fsm* m, FsmState* s, const std::string& tag) {
    Step* a = m->addAction<Step>(s);
    a->tag = tag;
    return a;
  }
  // A fresh scene, for the next case of a table.
  void restart() {
    TearDown();
    SetUp();
    committed = false;
  }
  bool committed = false;
};

TEST_F(PassLists, AStateEnteredDuringThePassRunsWhenItsMachineComesLaterAndWaitsWhenItCameEarlier) {
  Fsm* a = machine("A");
  Fsm* b = machine("B");
  FsmState* a1 = a->addState("A1");
  FsmState* a2 = a->addState("A2");
  FsmState* b1 = b->addState("B1");
  FsmState* b2 = b->addState("B2");
  a->addTransition(a1, "GO", a2);
  b->addTransition(b1, "GO", b2);
  step(a, a1, "a1")->onUpdate = [&](Step& s) {
    if (s.updates == 1) b->SendEvent("GO");  // B comes later: it runs its new state now
  };
  step(a, a2, "a2");
  step(b, b1, "b1");
  step(b, b2, "b2")->onUpdate = [&](Step& s) {
    if (s.updates == 1) a->SendEvent("GO");  // A came earlier: its new state waits
  };
  frames(0);
  EXPECT_EQ(frame(), (std::vector<std::string>{"a1:enter", "b1:enter", "a1:update", "b1:exit", "b2:enter",
                                               "b2:update", "a1:exit", "a2:enter"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"a2:update", "b2:update"}));
}

TEST_F(PassLists, AnActionFinishingInItsUpdateIsNotRunAgainAndTheLastToFinishEndsTheStateInItsMachinesTurn) {
  // Which of two actions finishes last, and whether another state makes the slot longer, puts
  // the finished check in places the walk reaches in different ways.
  struct Case {
    int firstFinishesAfter, secondFinishesAfter;
    bool longerState;
  };
  for (const Case c : {Case{1, 2, false}, Case{2, 1, false}, Case{2, 2, false}, Case{1, 2, true}}) {
    SCOPED_TRACE(testing::Message() << c.firstFinishesAfter << ", " << c.secondFinishesAfter << ", " << c.longerState);
    restart();
    Fsm* a = machine("A");
    Fsm* b = machine("B");
    FsmState* s = a->addState("S");
    FsmState* t = a->addState("T");
    a->addTransition(s, "FINISHED", t);
    auto finishAfter = [](int n) {
      return [n](Step& x) {
        if (x.updates == n) x.Finish();
      };
    };
    step(a, s, "p1")->onUpdate = finishAfter(c.firstFinishesAfter);
    step(a, s, "p2")->onUpdate = finishAfter(c.secondFinishesAfter);
    if (c.longerState) {
      FsmState* longer = a->addState("Longer");
      for (const char* tag : {"x", "y", "z"}) step(a, longer, tag);
    }
    step(a, t, "t");
    step(b, b->addState("B"), "b");
    frames(1);
    std::vector<std::string> want;
    if (c.firstFinishesAfter == 2) want.push_back("p1:update");
    if (c.secondFinishesAfter == 2) want.push_back("p2:update");
    // The state ends in A's turn, before B's; the next state's actions wait for the next pass.
    for (const char* line : {"p1:exit", "p2:exit", "t:enter", "b:update"}) want.push_back(line);
    EXPECT_EQ(frame(), want);
    EXPECT_EQ(frame(), (std::vector<std::string>{"t:update", "b:update"}));
  }
}

TEST_F(PassLists, AMachineDestroyedInAPassRunsNoMoreButOneDestroyingItselfEndsItsTurn) {
  struct Case {
    const char* name;
    bool destroysItself;
    std::vector<std::string> firstFrame;
  };
  const std::vector<Case> cases{
      {"by an earlier machine", false, {"a:update", "c:update", "a:late", "c:late", "b1:exit", "b2:exit"}},
      {"by itself", true, {"a:update", "b1:update", "b2:update", "c:update", "a:late", "c:late", "b1:exit", "b2:exit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    Fsm* a = machine("A");
    Fsm* b = machine("B");
    Fsm* c3 = machine("C");
    for (Fsm* m : {a, b, c3}) m->handleLateUpdate();
    GameObject* victim = &b->gameObject();
    Step* killer = step(a, a->addState("S"), "a");
    FsmState* bs = b->addState("S");
    Step* b1 = step(b, bs, "b1");
    step(b, bs, "b2");
    step(c3, c3->addState("S"), "c");
    (c.destroysItself ? b1 : killer)->onUpdate = [victim](Step& x) {
      if (x.updates == 1) engine().destroy(victim);
    };
    frames(0);
    std::vector<std::string> got = frame();
    got.erase(got.begin(), got.begin() + 4);  // the entries; the exits come as the frame ends
    EXPECT_EQ(got, c.firstFrame);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a:update", "c:update", "a:late", "c:late"}));
  }
}

TEST_F(PassLists, ReenteringTheStateRunsEachActionOncePerPass) {
  Fsm* a = machine("A");
  FsmState* s = a->addState("S");
  a->addTransition(s, "AGAIN", s);
  step(a, s, "p1")->onUpdate = [a](Step& x) {
    if (x.updates == 1) a->SendEvent("AGAIN");
  };
  step(a, s, "p2");
  frames(0);
  EXPECT_EQ(frame(), (std::vector<std::string>{"p1:enter", "p2:enter", "p1:update", "p1:exit", "p2:exit", "p1:enter",
                                               "p2:enter"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"p1:update", "p2:update"}));
}

TEST_F(PassLists, AMachineSwitchedOffInAPassIsPassedByUntilItIsOnAgain) {
  Fsm* a = machine("A");
  Fsm* b = machine("B");
  a->handleLateUpdate();
  b->handleLateUpdate();
  step(a, a->addState("S"), "a")->onUpdate = [b](Step& x) {
    if (x.updates == 2) b->gameObject().SetActive(false);
    if (x.updates == 3) b->gameObject().SetActive(true);
  };
  FsmState* bs = b->addState("S");
  // Switching its own machine off does not cut the turn short.
  step(b, bs, "b1")->onUpdate = [b](Step& x) {
    if (x.updates == 3) b->setEnabled(false);
  };
  step(b, bs, "b2");
  frames(1);
  EXPECT_EQ(frame(), (std::vector<std::string>{"a:update", "a:late"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"a:update", "b1:update", "b2:update", "a:late", "b1:late", "b2:late"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"a:update", "b1:update", "b2:update", "a:late"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"a:update", "a:late"}));
  b->setEnabled(true);
  EXPECT_EQ(frame(), (std::vector<std::string>{"a:update", "b1:update", "b2:update", "a:late", "b1:late", "b2:late"}));
}

TEST_F(PassLists, MachinesRunInCreationOrderAroundOtherComponentsAndWhenOneStartsLate) {
  GameObject* late = test::object("Late");
  late->SetActive(false);  // made first, started last
  Fsm* first = late->AddComponent<Fsm>();
  step(first, first->addState("S"), "late");
  Fsm* a = machine("A");
  step(a, a->addState("S"), "a");
  test::object("Other")->AddComponent<Between>();
  Fsm* b = machine("B");
  step(b, b->addState("S"), "b");
  frames(1);
  EXPECT_EQ(frame(), (std::vector<std::string>{"a:update", "between:update", "b:update"}));
  late->SetActive(true);
  frames(1);  // starts and enters its state
  EXPECT_EQ(frame(), (std::vector<std::string>{"late:update", "a:update", "between:update", "b:update"}));
}

TEST_F(PassLists, SlotsOfDestroyedMachinesAreDroppedAndTheRestKeepTheirOrder) {
  std::vector<Fsm*> machines;
  for (int i = 0; i < 300; ++i) {
    std::string name = "M";
    name += std::to_string(i);
    Fsm* m = machine(name);
    step(m, m->addState("S"), std::to_string(i));
    machines.push_back(m);
  }
  frames(1);
  for (int i = 0; i < 300; ++i)
    if (i % 3 != 0) engine().destroy(&machines[i]->gameObject());
  frames(1);  // the destroyed ones are freed at its end
  std::vector<std::string> want;
  for (int i = 0; i < 300; i += 3) want.push_back(std::to_string(i) + ":update");
  EXPECT_EQ(frame(), want);
  EXPECT_EQ(frame(), want);
  EXPECT_LE(FsmPassList::of(FsmPass::Update).entryCount(), 100u);
}

TEST_F(PassLists, DirectRowsRunOnlyActionsOfExactlyTheirType) {
  Fsm* a = machine("A");
  FsmState* s = a->addState("S");
  a->addAction<DirectStep>(s)->tag = "d1";
  a->addAction<DerivedStep>(s)->tag = "x";
  a->addAction<DirectStep>(s)->tag = "d2";
  Fsm* b = machine("B");
  b->addAction<DirectStep>(b->addState("S"))->tag = "b";
  frames(1);
  EXPECT_EQ(frame(), (std::vector<std::string>{"d1:update", "x:derived update", "d2:update", "b:update"}));
}

// A state with no transition for FINISHED is sent it once when it finishes, not in every pass
// after: a transition for it added later is not taken until the state finishes again, wherever
// its last action finished.
TEST_F(PassLists, AFinishedStateIsSentFinishedOncePerFinish) {
  struct Case {
    const char* name;
    std::function<void(Fsm*, Step*)> finishes;
  };
  const Case cases[] = {
      {"in its update", [](Fsm*, Step* x) { x->onUpdate = [](Step& a) { a.Finish(); }; }},
      {"after the frame",
       [](Fsm* m, Step* x) {
         m->handleLateUpdate();
         x->onLate = [](Step& a) { a.Finish(); };
       }},
      {"on enter (its only action switched off)", [](Fsm*, Step* x) { x->enabled = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    Fsm* a = machine("A");
    FsmState* wait = a->addState("Wait");
    FsmState* done = a->addState("Done");
    a->addGlobalTransition("AGAIN", wait);
    c.finishes(a, step(a, wait, "w"));
    step(a, done, "d");
    frames(3);
    a->addTransition(wait, "FINISHED", done);
    frames(3);
    EXPECT_EQ(a->activeStateName(), "Wait");
    a->SendEvent("AGAIN");
    frames(2);
    EXPECT_EQ(a->activeStateName(), "Done") << "a new finish is sent again";
  }
}

TEST(MachineArena, GivesChunksBackWhenEveryPieceInThemIsReleased) {
  const size_t before = MachineArena::chunkCount();
  std::vector<void*> pieces;
  // About 9 MB of small pieces, several chunks' worth, and one piece bigger than a chunk (2 MB).
  for (int i = 0; i < 60000; ++i) pieces.push_back(MachineArena::allocate(48 + i % 200, 16));
  pieces.push_back(MachineArena::allocate(size_t{3} << 20, 16));
  for (void* p : pieces) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
  const size_t held = MachineArena::chunkCount();
  if (held == 0) GTEST_SKIP() << "checked build: every piece is an allocation of its own";
  ASSERT_GE(held, before + 5) << "the pieces span several chunks";
  for (void* p : pieces) MachineArena::release(p);
  // The chunk pieces are cut from now may stay; every other one is given back.
  EXPECT_LE(MachineArena::chunkCount(), before + 1);
}

}  // namespace
}  // namespace kestrane
