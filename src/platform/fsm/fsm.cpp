#include "platform/fsm/fsm.h"

#include <algorithm>

#include "platform/engine/closest_name.h"
#include "platform/engine/engine.h"
#include "platform/fsm/event_budget.h"

namespace kestrane {

// ---- description: the machine's parts are described like any other fields --------------

namespace {

// The parts of a machine that need the machine itself: its states, its global transitions, its
// start state and (dumped only) its active state.
class MachinePartCodec : public FieldCodec {
 public:
  using Load = void (*)(Fsm&, const json&, LoadContext&);
  using Dump = json (*)(const Fsm&);
  MachinePartCodec(const char* kind, Load l, Dump d) : kind_(kind), load_(l), dump_(d) {}
  std::string kind() const override { return kind_; }
  void load(const json& j, void* f, LoadContext& ctx) const override { load_(*static_cast<Fsm*>(f), j, ctx); }
  json dump(const void* f) const override { return dump_(*static_cast<const Fsm*>(f)); }

 private:
  const char* kind_;
  Load load_;
  Dump dump_;
};

std::vector<std::string> stateNames(const Fsm& fsm) {
  std::vector<std::string> names;
  for (const auto& st : fsm.states()) names.push_back(st->name);
  return names;
}

FsmState* stateNamed(const Fsm& fsm, const json& v, LoadContext& ctx) {
  if (!v.is_string()) ctx.fail("a state name");
  const std::string& name = v.get_ref<const std::string&>();
  FsmState* s = fsm.findState(name);
  if (!s) {
    ctx.fail("the name of a state of the machine (\"" + name + "\" is none)" + didYouMean(name, stateNames(fsm)));
  }
  return s;
}

// {EVENT: STATE, ...}, from `from` or, without it, from every state.
void loadTransitions(Fsm& fsm, const json& t, FsmState* from, LoadContext& ctx) {
  if (!t.is_object()) ctx.fail("an object {EVENT: STATE, ...}");
  for (auto& item : t.items()) {
    const std::string& event = item.key();
    const json& to = item.value();
    ctx.attempt([&] {
      PathStep s(ctx, event);
      if (event.empty()) ctx.fail("an event name");
      FsmState* target = stateNamed(fsm, to, ctx);
      if (from) fsm.addTransition(from, event, target);
      else fsm.addGlobalTransition(event, target);
    });
  }
}

// An action that loaded, by where content wrote it, for its own check of its set-up.
struct SetUpCheck {
  FsmStateAction* action;
  uint32_t state, index;  // in the states array, and in that state's actions
};
using SetUpChecks = std::vector<SetUpCheck>;

// One action of a state; an action whose type is unknown is left out.
void loadAction(Fsm& fsm, FsmState* state, const json& aj, LoadContext& ctx, SetUpCheck at, SetUpChecks* checks) {
  if (!aj.is_object() || !aj.contains("type") || !aj["type"].is_string()) ctx.fail("an action {\"type\": NAME, ...}");
  const std::string& name = aj["type"].get_ref<const std::string&>();
  const TypeInfo* t = TypeRegistry::instance().find(name);
  if (!t || t->category != TypeCategory::Action || !t->create) {
    PathStep ts(ctx, "type");
    const std::string why = !t                                       ? "is none"
                            : t->category != TypeCategory::Action ? "is a component: it goes in an object's \"components\""
                                                                  : "is only a base of others";
    const std::string near = t ? "" : didYouMean(name, TypeRegistry::instance().placeableNames(TypeCategory::Action));
    ctx.fail("the name of an action type (\"" + name + "\" " + why + ")" + near);
  }
  std::unique_ptr<Describable> made = t->create();
  auto action = std::unique_ptr<FsmStateAction>(static_cast<FsmStateAction*>(made.release()));
  FsmStateAction* raw = action.get();
  fsm.adopt(state, std::move(action));
  raw->Reset();
  loadDescribed(raw, *t, aj, ctx);
  at.action = raw;
  if (checks) checks->push_back(at);
}

void loadActions(Fsm& fsm, FsmState* state, uint32_t stateIndex, const json& actions, LoadContext& ctx,
                 SetUpChecks* checks) {
  if (!actions.is_array()) ctx.fail("an array of actions");
  for (size_t a = 0; a < actions.size(); ++a) {
    ctx.attempt([&] {
      PathStep ai(ctx, a);
      loadAction(fsm, state, actions[a], ctx, {nullptr, stateIndex, static_cast<uint32_t>(a)}, checks);
    });
  }
}

// The actions' own checks of their set-up, once every object and component of the scene exists:
// content that loads but that an action cannot work with (a target without what it needs). One
// deferred check for the machine, from its "states", says each at its action's place, in state
// and list order: a scene may have a hundred thousand machines.
void deferSetUpChecks(SetUpChecks checks, LoadContext& ctx) {
  if (checks.empty()) return;
  checks.shrink_to_fit();
  ctx.defer([checks = std::move(checks), &ctx] {
    for (const SetUpCheck& c : checks) {
      PathStep si(ctx, static_cast<size_t>(c.state));
      PathStep as(ctx, "actions");
      PathStep ai(ctx, static_cast<size_t>(c.index));
      ctx.attempt([&] {
        const std::string said = c.action->ErrorCheck();
        if (!said.empty()) ctx.warn(c.action->type().name + ": " + said);
      });
    }
  });
}

// All states are named first, so that transitions may point forward; the first is the start
// state unless "start" says otherwise. A state without a usable name is left out.
void loadStates(Fsm& fsm, const json& states, LoadContext& ctx) {
  if (!states.is_array()) ctx.fail("an array of states");
  std::vector<FsmState*> made(states.size(), nullptr);
  for (size_t i = 0; i < states.size(); ++i) {
    ctx.attempt([&] {
      PathStep si(ctx, i);
      const json& st = states[i];
      if (!st.is_object() || !st.contains("name") || !st["name"].is_string())
        ctx.fail("a state {\"name\": ..., \"actions\": [...], \"transitions\": {...}}");
      std::string n = st["name"].get<std::string>();
      if (fsm.findState(n)) {
        PathStep ns(ctx, "name");
        ctx.fail("a state name used once in the machine");
      }
      made[i] = fsm.addState(n);
    });
  }
  void* outer = ctx.machine;
  ctx.machine = &fsm;  // actions bind their variables in this machine
  SetUpChecks checks;
  SetUpChecks* keep = ctx.keepsWarnings() ? &checks : nullptr;
  for (size_t i = 0; i < states.size(); ++i) {
    if (!made[i]) continue;
    PathStep si(ctx, i);
    const json& st = states[i];
    FsmState* state = made[i];
    for (auto& item : st.items())
      if (const std::string& key = item.key(); key != "name" && key != "actions" && key != "transitions") {
        ctx.attempt([&] {
          PathStep ks(ctx, key);
          ctx.fail("only \"name\", \"actions\" and \"transitions\" in a state" +
                   didYouMean(key, {"name", "actions", "transitions"}));
        });
      }
    if (st.contains("actions")) {
      ctx.attempt([&] {
        PathStep as(ctx, "actions");
        loadActions(fsm, state, static_cast<uint32_t>(i), st["actions"], ctx, keep);
      });
    }
    if (st.contains("transitions")) {
      ctx.attempt([&] {
        PathStep ts(ctx, "transitions");
        loadTransitions(fsm, st["transitions"], state, ctx);
      });
    }
  }
  deferSetUpChecks(std::move(checks), ctx);
  ctx.machine = outer;
  if (!fsm.states().empty()) fsm.setStartState(fsm.states().front().get());
}

json dumpStates(const Fsm& fsm) {
  json states = json::array();
  for (auto& s : fsm.states()) {
    json actions = json::array();
    for (auto& a : s->actions) actions.push_back(a->type().dump(a.get()));
    states.push_back(json{{"name", s->name}, {"actions", actions}});
  }
  return states;
}

json dumpTransitions(const Fsm& fsm) {
  json out = json::object();
  for (const FsmTransition& t : fsm.globalTransitions()) out[t.event.name()] = t.to->name;
  return out;
}

const MachinePartCodec kStates("states", loadStates, dumpStates);
const MachinePartCodec kGlobalTransitions(
    "transitions", [](Fsm& fsm, const json& j, LoadContext& ctx) { loadTransitions(fsm, j, nullptr, ctx); },
    dumpTransitions);
const MachinePartCodec kStart(
    "state name", [](Fsm& fsm, const json& j, LoadContext& ctx) { fsm.setStartState(stateNamed(fsm, j, ctx)); },
    [](const Fsm& fsm) -> json { return fsm.startState() ? json(fsm.startState()->name) : json(nullptr); });
const MachinePartCodec kActiveState(
    "state name", [](Fsm&, const json&, LoadContext&) {},
    [](const Fsm& fsm) -> json { return fsm.activeState() ? json(fsm.activeState()->name) : json(nullptr); });

}  // namespace

// Read in this order: variables before the actions that bind them, states before what names them.
KESTRANE_DESCRIBE(Fsm, Component) {
  return b.doc("A state machine: variables, states of actions and transitions on events (see Machines in content-format.md).")
      .base(Component::Type())
      .field("name", &Fsm::name, "The machine's name, as other machines, event targets and check messages call it.")
      .field("variables", &Fsm::variables, "The machine's variables by name, each {KIND: VALUE}.")
      .part("states", kStates, kFieldDefault, "The states, each with a name, its actions in order and its transitions on events.")
      .part("globalTransitions", kGlobalTransitions, kFieldDefault, "Transitions taken from any state: event name to state name.")
      .part("start", kStart, kFieldDefault, "The state the machine starts in (default: the first).")
      .part("activeState", kActiveState, kFieldReadOnly, "Working state: the state active now.")
      .build();
}

// ---- building -----------------------------------------------------------------------------

Fsm::Fsm() {
  updateHooks();
  setHeardKinds({});  // contacts reach the actions only of the kinds they asked for
  hearNoParty();      // and from the parties they asked for
}
Fsm::~Fsm() {
  leavePasses();
  auto& halted = haltedMachines();
  halted.erase(std::remove(halted.begin(), halted.end(), this), halted.end());
}

FsmState* FsmState::transitionFor(FsmEvent e) const {
  for (const FsmTransition& t : transitions)
    if (t.event == e) return t.to;
  return nullptr;
}

FsmState* Fsm::addState(const std::string& stateName) {
  states_.push_back(std::make_unique<FsmState>());
  states_.back()->name = stateName;
  if (!start_) start_ = states_.back().get();
  return states_.back().get();
}

FsmState* Fsm::findState(const std::string& stateName) const {
  for (auto& s : states_)
    if (s->name == stateName) return s.get();
  return nullptr;
}

void Fsm::adopt(FsmState* s, std::unique_ptr<FsmStateAction> a) {
  a->fsm_ = this;
  a->state_ = s;
  if (a->cells_) a->cells_->machine = this;
  for (size_t p = 0; p < kFsmPasses; ++p)
    if (a->worksIn(static_cast<FsmPass>(p))) s->passActions_[p].push_back(a.get());
  s->actions.push_back(std::move(a));
  // The slots keep room for the largest state. An action added to the active state waits for
  // the state's next entry, so its place stays empty until then.
  for (size_t p = 0; p < kFsmPasses; ++p) {
    FsmPassList& list = FsmPassList::of(static_cast<FsmPass>(p));
    if (list.has(*this)) list.reserve(*this, static_cast<uint32_t>(s->passActions_[p].size()));
  }
}

void Fsm::addTransition(FsmState* from, const std::string& event, FsmState* to) {
  from->transitions.push_back({FsmEvent::named(event), to});
}

void Fsm::addGlobalTransition(const std::string& event, FsmState* to) {
  global_.push_back({FsmEvent::named(event), to});
}

const std::string& Fsm::activeStateName() const {
  static const std::string none;
  return active_ ? active_->name : none;
}

std::string Fsm::path() const { return gameObject().path() + "/" + name; }

// ---- running ------------------------------------------------------------------------------

void Fsm::prepare() {
  if (prepared_) return;
  prepared_ = true;
  for (auto& s : states_)
    for (auto& a : s->actions) a->OnPreprocess();
  for (auto& s : states_)
    for (auto& a : s->actions) a->Init();
}

void Fsm::begin() {
  prepare();
  if (!active_ && start_) enter(start_);
}

void Fsm::Awake() { prepare(); }

void Fsm::Start() {
  begin();
  updateInPasses();
}

void Fsm::OnEnable() { updateInPasses(); }
void Fsm::OnDisable() { updateInPasses(); }
void Fsm::destroyRequested() { updateInPasses(); }

void Fsm::OnDestroy() {
  // Leaving the state lets contact actions drop their registrations; a machine that is gone
  // takes no more events.
  if (active_) exitActive();
  exitEventCount_ = 0;
  active_ = nullptr;
  leavePasses();
}

// A machine stuck in a loop of transitions stops for the rest of the frame.
bool Fsm::halted() const { return haltedFrame_ == engine().time.frameCount; }

// ---- the pass lists -----------------------------------------------------------------------

uint32_t Fsm::passCapacity(FsmPass p) const {
  size_t most = 1;
  for (auto& s : states_) most = std::max(most, s->passActions_[static_cast<size_t>(p)].size());
  return static_cast<uint32_t>(most);
}

// Joins the passes (and fills its slots from the active state) when it starts running; empties
// its slots when it stops, after the walk when the walk is running it now, so that it ends its
// turn as it began it.
void Fsm::updateInPasses() {
  const bool now = running() && !halted();
  if (now == inPasses_) return;
  inPasses_ = now;
  for (size_t i = 0; i < kFsmPasses; ++i) {
    const auto p = static_cast<FsmPass>(i);
    if (!takesPass(p)) continue;
    FsmPassList& list = FsmPassList::of(p);
    if (now) {
      list.join(*this, passCapacity(p));
      list.keep(*this);
      fillSlot(p);
    } else if (list.has(*this)) {
      if (list.running(*this)) list.clearAfterWalk(*this);
      else list.clear(*this);
    }
  }
}

// The active state's entered, unfinished actions, each in its place, and the finished check
// when none is left.
void Fsm::fillSlot(FsmPass p) {
  FsmPassList& list = FsmPassList::of(p);
  list.clear(*this);
  if (!active_) return;
  const auto& actions = active_->passActions_[static_cast<size_t>(p)];
  for (uint32_t i = 0; i < actions.size(); ++i)
    if (actions[i]->active_ && !actions[i]->finished_) list.set(*this, i, *actions[i]);
  if (unfinished_ == 0) list.setFinishedCheck(*this);
}

void Fsm::clearSlots() {
  for (size_t i = 0; i < kFsmPasses; ++i) {
    FsmPassList& list = FsmPassList::of(static_cast<FsmPass>(i));
    if (list.has(*this)) list.clear(*this);
  }
}

void Fsm::leavePasses() {
  inPasses_ = false;
  for (size_t i = 0; i < kFsmPasses; ++i) FsmPassList::of(static_cast<FsmPass>(i)).leave(*this);
}

// Emptying a place is always safe; entries are added while the machine is in the passes, or
// while the walk is running it (it finishes its turn).
void Fsm::actionFinished(FsmStateAction& a) {
  --unfinished_;
  for (size_t i = 0; i < kFsmPasses; ++i) {
    const auto p = static_cast<FsmPass>(i);
    FsmPassList& list = FsmPassList::of(p);
    if (!list.has(*this)) continue;
    if (a.worksIn(p)) list.remove(*this, a);
    if (unfinished_ == 0 && (inPasses_ || list.running(*this))) list.setFinishedCheck(*this);
  }
}

void Fsm::handlePass(FsmPass p) {
  (p == FsmPass::FixedUpdate ? fixedUpdate_ : lateUpdate_) = true;
  updateHooks();
  if (!inPasses_ || FsmPassList::of(p).has(*this)) return;
  FsmPassList::of(p).join(*this, passCapacity(p));
  fillSlot(p);
}

// Never freed, like the pass lists.
std::vector<Fsm*>& Fsm::haltedMachines() {
  static auto* halted = new std::vector<Fsm*>;
  return *halted;
}

void Fsm::resumeHalted() {
  auto& halted = haltedMachines();
  if (halted.empty()) return;
  const int64_t frame = engine().time.frameCount;
  size_t kept = 0;
  for (size_t i = 0; i < halted.size(); ++i) {
    Fsm* m = halted[i];
    if (m->haltedFrame_ == frame) halted[kept++] = m;
    else m->updateInPasses();
  }
  halted.resize(kept);
}

// ---- states -------------------------------------------------------------------------------

void Fsm::enter(FsmState* s) {
  active_ = s;
  finishSent_ = false;
  const uint64_t mark = changeCount_;
  // Every action starts out inactive and finished, so that one not entered yet (or disabled)
  // counts as done; entering makes it active and unfinished, and puts it in its places.
  unfinished_ = 0;
  for (auto& a : s->actions) {
    a->active_ = false;
    a->finished_ = true;
  }
  clearSlots();
  uint32_t place[kFsmPasses] = {0, 0, 0};
  for (auto& a : s->actions) {
    uint32_t at[kFsmPasses];
    for (size_t i = 0; i < kFsmPasses; ++i) {
      at[i] = place[i];
      if (a->worksIn(static_cast<FsmPass>(i))) ++place[i];
    }
    if (!a->enabled) continue;
    a->active_ = true;
    a->finished_ = false;
    ++unfinished_;
    for (size_t i = 0; i < kFsmPasses; ++i) {
      const auto p = static_cast<FsmPass>(i);
      FsmPassList& list = FsmPassList::of(p);
      if (a->worksIn(p) && list.has(*this) && (inPasses_ || list.running(*this))) list.set(*this, at[i], *a);
    }
    a->OnEnter();
    if (changeCount_ != mark) return;  // the state was left: the rest are not entered
  }
  if (unfinished_ == 0)
    for (size_t i = 0; i < kFsmPasses; ++i) {
      FsmPassList& list = FsmPassList::of(static_cast<FsmPass>(i));
      if (list.has(*this) && (inPasses_ || list.running(*this))) list.setFinishedCheck(*this);
    }
  checkFinished(s);
}

void Fsm::exitActive() {
  FsmState* s = active_;
  clearSlots();
  exiting_ = true;
  for (auto& a : s->actions) {
    if (!a->active_) continue;
    a->OnExit();
    a->active_ = false;
  }
  exiting_ = false;
}

void Fsm::changeState(FsmState* to, FsmEvent cause) {
  const int64_t frame = engine().time.frameCount;
  if (haltedFrame_ == frame) return;
  const bool first = frame != countedFrame_;
  if (first) {
    countedFrame_ = frame;
    changesThisFrame_ = 0;
  }
  if (++changesThisFrame_ > kMaxStateChangesPerFrame) {
    // A machine in a loop is most often one of several sending each other events: they all stop.
    haltedFrame_ = frame;
    auto& halted = haltedMachines();
    if (std::find(halted.begin(), halted.end(), this) == halted.end()) halted.push_back(this);
    updateInPasses();
    EventBudget::instance().stop("Fsm " + path() + ": more than " + std::to_string(kMaxStateChangesPerFrame) +
                                 " state changes in one frame (" + activeStateName() + " -> " + to->name + " on " +
                                 cause.name() + ")");
    return;
  }
  ChangeScope scope(*this, first);
  if (!scope) return;
  FsmState* from = active_;
  if (from) exitActive();
  // Events sent while the old state was being left reach the machine once the new one is in.
  std::array<FsmEvent, kMaxExitEvents> fromExit;
  const uint8_t fromExitCount = exitEventCount_;
  for (uint8_t i = 0; i < fromExitCount; ++i) fromExit[i] = exitEvents_[i];
  exitEventCount_ = 0;
  ++changeCount_;
  // A pass that is running this machine runs no more of it: the new state's actions wait for
  // the next pass.
  for (size_t i = 0; i < kFsmPasses; ++i) {
    FsmPassList& list = FsmPassList::of(static_cast<FsmPass>(i));
    if (list.running(*this)) list.endTurn();
  }
  if (engine().trace) {
    json line{{"frame", engine().time.frameCount}, {"fsm", path()}, {"event", cause.name()},
              {"from", from ? json(from->name) : json(nullptr)}, {"to", to->name}};
    engine().trace(line.dump());
  }
  enter(to);
  for (uint8_t i = 0; i < fromExitCount; ++i) SendEvent(fromExit[i]);
}

void Fsm::SendEvent(FsmEvent e) {
  if (e.IsNone() || !active_ || !alive()) return;
  if (exiting_) {
    if (exitEventCount_ < kMaxExitEvents) {
      exitEvents_[exitEventCount_++] = e;
    } else {
      engine().log.error("Fsm " + path() + ": more than " + std::to_string(kMaxExitEvents) +
                         " events sent while leaving " + activeStateName() + "; " + e.name() + " is dropped");
    }
    return;
  }
  if (!EventBudget::instance().deliver(1)) return;
  FsmState* to = active_->transitionFor(e);
  if (!to)
    for (const FsmTransition& t : global_)
      if (t.event == e) {
        to = t.to;
        break;
      }
  if (to) changeState(to, e);
}

void Fsm::SendEvent(const FsmEventTarget& target, FsmEvent e) {
  if (e.IsNone()) return;
  if (target.target == FsmEventTarget::Target::Self) {
    SendEvent(e);
    return;
  }
  SendToTarget(target, e);
}

// The one rule for which machines an event reaches, whoever sends it: every live machine that is
// active and enabled, on the named object (of the given name, when one is given) or, for a
// broadcast, anywhere, in object and component order. The machines are those there when the
// sending starts; one that is destroyed or switched off by an earlier receiver is skipped.
void Fsm::SendToTarget(const FsmEventTarget& target, FsmEvent e) {
  if (e.IsNone()) return;
  auto tell = [&](GameObject& o) {
    const auto& components = o.components();
    const size_t n = components.size();
    for (size_t i = 0; i < n && i < components.size(); ++i) {
      auto* m = dynamic_cast<Fsm*>(components[i].get());
      if (!m || !m->alive() || !m->isActiveAndEnabled()) continue;
      if (target.target == FsmEventTarget::Target::GameObjectFsm && m->name != target.fsmName) continue;
      m->SendEvent(e);
    }
  };
  switch (target.target) {
    case FsmEventTarget::Target::Self: return;  // only a machine can send to itself
    case FsmEventTarget::Target::GameObject:
    case FsmEventTarget::Target::GameObjectFsm:
      if (GameObject* o = target.object.get()) tell(*o);
      return;
    case FsmEventTarget::Target::Broadcast: {
      const auto& objs = engine().objects();
      if (!EventBudget::instance().deliver(static_cast<int64_t>(objs.size()))) return;
      const size_t n = objs.size();
      for (size_t i = 0; i < n && i < objs.size(); ++i)
        if (objs[i]->alive()) tell(*objs[i]);
      return;
    }
  }
}

// One FINISHED for each time the state finishes, whether a transition takes it or not.
void Fsm::checkFinished(FsmState* s) {
  if (active_ != s || unfinished_ != 0 || finishSent_) return;
  finishSent_ = true;
  SendEvent(FsmEvent::Finished());
  // Held back, the machine stopped by the loop guard or the frame's budget spent: it goes out
  // again once the machine runs again.
  if (active_ == s && (halted() || !EventBudget::instance().open())) finishSent_ = false;
}

void Fsm::finishedCheck() {
  checkFinished(active_);
  if (!finishSent_) return;
  for (size_t i = 0; i < kFsmPasses; ++i) {
    FsmPassList& list = FsmPassList::of(static_cast<FsmPass>(i));
    if (list.has(*this)) list.removeFinishedCheck(*this);
  }
}

// The engine hands over a run of neighbouring machines; their pass list holds them in the same
// order, so the run is one stretch of it.
void Fsm::runHook(Hook h, Component* const* run, size_t n) {
  const uint64_t first = run[0]->passOrder(), last = run[n - 1]->passOrder();
  switch (h) {
    case kUpdate: FsmPassList::of(FsmPass::Update).walk(first, last); return;
    case kFixedUpdate: FsmPassList::of(FsmPass::FixedUpdate).walk(first, last); return;
    case kLateUpdate: FsmPassList::of(FsmPass::LateUpdate).walk(first, last); return;
    default: Component::runHook(h, run, n);
  }
}

void Fsm::Update() { FsmPassList::of(FsmPass::Update).walk(passOrder(), passOrder()); }
void Fsm::FixedUpdate() {
  if (fixedUpdate_) FsmPassList::of(FsmPass::FixedUpdate).walk(passOrder(), passOrder());
}
void Fsm::LateUpdate() {
  if (lateUpdate_) FsmPassList::of(FsmPass::LateUpdate).walk(passOrder(), passOrder());
}

void Fsm::handleContact(ContactKindId k, const std::string* partyTag) {
  contacts_ |= k;
  setHeardKinds(contacts_);
  hearParty(partyTag);
}

void Fsm::OnContact(const ContactEvent& contact) {
  if (!contacts_.has(contact.kind) || !active_ || halted()) return;
  FsmState* s = active_;
  const uint64_t mark = changeCount_;
  // Finishing stops only the per-step hooks: a finished action still hears its contacts.
  for (auto& a : s->actions) {
    if (!a->active_) continue;
    a->DoContact(contact);
    if (changeCount_ != mark) return;
  }
  checkFinished(s);
}

// ---- lookups ------------------------------------------------------------------------------

Fsm* Fsm::Find(GameObject* o, const std::string& fsmName) {
  if (!o) return nullptr;
  Fsm* first = nullptr;
  for (auto& c : o->components()) {
    auto* m = dynamic_cast<Fsm*>(c.get());
    if (!m || !m->alive()) continue;
    if (!first) first = m;
    if (fsmName.empty()) return first;
    if (m->name == fsmName) return m;
  }
  if (first && !fsmName.empty()) engine().log.warning("Could not find FSM: " + fsmName);
  return first;
}

}  // namespace kestrane
