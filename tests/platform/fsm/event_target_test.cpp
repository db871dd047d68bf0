// Which machines an event reaches: one rule for an action's event target and for event lists;
// and an event sent while a state is left reaches the machine after the change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/references.h"
#include "platform/fsm/actions/flow_actions.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/register.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// A machine that moves from Idle to Got on PING.
Fsm* listener(GameObject* o, const std::string& name) {
  Fsm* m = o->AddComponent<Fsm>();
  m->name = name;
  FsmState* idle = m->addState("Idle");
  m->addTransition(idle, "PING", m->addState("Got"));
  m->setStartState(idle);
  return m;
}

class EventTargets : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerFsmTypes();  // lets event lists reach machines
    engine().beginStaging();
    x = test::object("X");
    y = test::object("Y");
    sender = listener(x, "Sender");
    xa = listener(x, "A");
    xb = listener(x, "B");
    xaAgain = listener(x, "A");
    off = listener(x, "Off");
    ya = listener(y, "A");
    engine().endStaging();
    engine().commitStaged();
    frames(1);
    off->enabled = false;  // switched off once running: it takes no events
  }
  void restart() {
    TearDown();
    SetUp();
  }
  std::string reached() const {
    std::string out;
    for (const Fsm* m : {sender, xa, xb, xaAgain, off, ya})
      if (m->activeStateName() == "Got") {
        if (!out.empty()) out += ' ';
        out += m->path();
      }
    return out;
  }
  GameObject *x, *y;
  Fsm *sender, *xa, *xb, *xaAgain, *off, *ya;
};

TEST_F(EventTargets, EveryFormReachesTheSameMachines) {
  using T = FsmEventTarget::Target;
  struct Case {
    const char* form;
    T target;
    bool toY;
    const char* fsm;
    const char* expected;
  };
  const std::vector<Case> cases{
      {"self", T::Self, false, "", "X/Sender"},
      {"object", T::GameObject, false, "", "X/Sender X/A X/B X/A"},
      {"machine by name", T::GameObjectFsm, false, "A", "X/A X/A"},
      {"machine by name elsewhere", T::GameObjectFsm, true, "A", "Y/A"},
      {"broadcast", T::Broadcast, false, "", "X/Sender X/A X/B X/A Y/A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // From an action's event target.
    restart();
    FsmEventTarget t{c.target, c.toY ? y : x, c.fsm};
    sender->SendEvent(t, FsmEvent::named("PING"));
    EXPECT_EQ(reached(), c.expected) << "event target";
    if (c.target != T::GameObject && c.target != T::GameObjectFsm) continue;
    // From an event list, as a button sends it.
    restart();
    EventList list;
    EventCall call;
    call.object = c.toY ? y : x;
    call.fsm = c.fsm;
    call.event = "PING";
    list.calls.push_back(call);
    list.Invoke();
    EXPECT_EQ(reached(), c.expected) << "event list";
  }
}

// Sends NEXT from its "on exit" hook.
class SendOnExit : public FsmStateAction {
 public:
  static const TypeInfo& Type() {
    static const TypeInfo t =
        TypeBuilder<SendOnExit>("SendOnExit", TypeCategory::Action).base(FsmStateAction::Type()).build();
    return t;
  }
  const TypeInfo& type() const override { return Type(); }
  void OnExit() override { fsm().SendEvent("NEXT"); }
};

TEST_F(EventTargets, AnEventSentOnExitArrivesAfterTheChange) {
  Fsm* m = test::object("Z")->AddComponent<Fsm>();
  FsmState* first = m->addState("First");
  FsmState* second = m->addState("Second");
  m->addAction<SendOnExit>(first);
  m->addTransition(first, "GO", second);
  m->addTransition(first, "NEXT", m->addState("Wrong"));  // the left state never answers it
  m->addTransition(second, "NEXT", m->addState("Third"));
  m->setStartState(first);
  m->prepare();
  m->begin();
  m->SendEvent("GO");
  EXPECT_EQ(m->activeStateName(), "Third");
}

}  // namespace
}  // namespace kestrane
