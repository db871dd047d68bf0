#include "platform/fsm/fsm.h"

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

// One action of a state; an action whose type is unknown is left out.
void loadAction(Fsm& fsm, FsmState* state, const json& aj, LoadContext& ctx) {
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
}

void loadActions(Fsm& fsm, FsmState* state, const json& actions, LoadContext& ctx) {
  if (!actions.is_array()) ctx.fail("an array of actions");
  for (size_t a = 0; a < actions.size(); ++a) {
    ctx.attempt([&] {
      PathStep ai(ctx, a);
      loadAction(fsm, state, actions[a], ctx);
    });
  }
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
        loadActions(fsm, state, st["actions"], ctx);
      });
    }
    if (st.contains("transitions")) {
      ctx.attempt([&] {
        PathStep ts(ctx, "transitions");
        loadTransitions(fsm, st["transitions"], state, ctx);
      });
    }
  }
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
      .field("name", &Fsm::name)
      .field("variables", &Fsm::variables)
      .part("states", kStates)
      .part("globalTransitions", kGlobalTransitions)
      .part("start", kStart)
      .part("activeState", kActiveState, kFieldReadOnly)
      .build();
}

// ---- building -----------------------------------------------------------------------------

Fsm::Fsm() {
  updateHooks();
  setHeardKinds({});  // contacts reach the actions only of the kinds they asked for
}
Fsm::~Fsm() = default;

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
  if (a->worksIn(FsmStateAction::kUpdatePass)) s->updateActions_.push_back(a.get());
  if (a->worksIn(FsmStateAction::kFixedUpdatePass)) s->fixedUpdateActions_.push_back(a.get());
  if (a->worksIn(FsmStateAction::kLateUpdatePass)) s->lateUpdateActions_.push_back(a.get());
  s->actions.push_back(std::move(a));
  if (s == active_) takePassActions(*s);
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
void Fsm::Start() { begin(); }

void Fsm::OnDestroy() {
  // Leaving the state lets contact actions drop their registrations; a machine that is gone
  // takes no more events.
  if (active_) exitActive();
  exitEventCount_ = 0;
  active_ = nullptr;
}

// A machine stuck in a loop of transitions stops for the rest of the frame.
bool Fsm::halted() const { return haltedFrame_ == engine().time.frameCount; }

void Fsm::takePassActions(const FsmState& s) {
  auto of = [](const std::vector<FsmStateAction*>& v) {
    return PassActions{v.data(), static_cast<uint32_t>(v.size()), v.size() == 1 ? v.front() : nullptr};
  };
  activeUpdate_ = of(s.updateActions_);
  activeFixed_ = of(s.fixedUpdateActions_);
  activeLate_ = of(s.lateUpdateActions_);
}

void Fsm::enter(FsmState* s) {
  active_ = s;
  takePassActions(*s);
  const uint64_t mark = changeCount_;
  // Every action starts out inactive and finished, so that one not entered yet (or disabled)
  // counts as done; entering makes it active and unfinished.
  unfinished_ = 0;
  for (auto& a : s->actions) {
    a->active_ = false;
    a->finished_ = true;
  }
  for (auto& a : s->actions) {
    if (!a->enabled) continue;
    a->active_ = true;
    a->finished_ = false;
    ++unfinished_;
    a->OnEnter();
    if (changeCount_ != mark) return;  // the state was left: the rest are not entered
  }
  checkFinished(s);
}

void Fsm::exitActive() {
  FsmState* s = active_;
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

void Fsm::checkFinished(FsmState* s) {
  if (active_ == s && unfinished_ == 0) SendEvent(FsmEvent::Finished());
}

template <Fsm::Pass P>
[[gnu::always_inline]] inline void Fsm::runPass() {
  if (!active_ || halted()) return;
  FsmState* s = active_;
  const uint64_t mark = changeCount_;
  const PassActions actions = P == Pass::Update        ? activeUpdate_
                              : P == Pass::FixedUpdate ? activeFixed_
                                                       : activeLate_;
  FsmStateAction* const* list = actions.begin();
  for (uint32_t i = 0; i < actions.count; ++i) {
    FsmStateAction* a = list[i];
    if (!a->active_ || a->finished_) continue;
    if constexpr (P == Pass::Update) a->OnUpdate();
    else if constexpr (P == Pass::FixedUpdate) a->OnFixedUpdate();
    else a->OnLateUpdate();
    if (changeCount_ != mark) return;  // the rest of the left state is not updated
  }
  checkFinished(s);
}

// Asks for the memory a machine's pass reads some machines ahead of the one being run, in two
// steps: first the machine itself, then (once that has arrived) its first action of the pass
// and its values. With many machines the pass waits on memory, not on work.
template <Fsm::Pass P>
[[gnu::always_inline]] inline void Fsm::prefetchAhead(Component* const* run, size_t i, size_t n) {
  constexpr size_t kMachinesAhead = 16, kActionsAhead = 8;
  auto lines = [](const void* p, int count) {
    for (int k = 0; k < count; ++k) __builtin_prefetch(static_cast<const char*>(p) + 64 * k);
  };
  if (i + kMachinesAhead < n) lines(run[i + kMachinesAhead], (sizeof(Fsm) + 63) / 64);
  if (i + kActionsAhead < n) {
    const Fsm* m = static_cast<const Fsm*>(run[i + kActionsAhead]);
    const PassActions& a = P == Pass::Update ? m->activeUpdate_ : P == Pass::FixedUpdate ? m->activeFixed_ : m->activeLate_;
    if (a.count != 0) lines(*a.begin(), 4);
    if (const void* values = m->variables.firstValues()) lines(values, 2);
  }
}

// A run of machines is walked here, with each machine's pass inlined.
template <Fsm::Pass P>
void Fsm::runPassOver(Component* const* run, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    prefetchAhead<P>(run, i, n);
    Fsm* m = static_cast<Fsm*>(run[i]);
    if (!m->running()) continue;
    if constexpr (P == Pass::FixedUpdate) {
      if (!m->fixedUpdate_) continue;
    } else if constexpr (P == Pass::LateUpdate) {
      if (!m->lateUpdate_) continue;
    }
    m->runPass<P>();
  }
}

void Fsm::runHook(Hook h, Component* const* run, size_t n) {
  switch (h) {
    case kUpdate: runPassOver<Pass::Update>(run, n); return;
    case kFixedUpdate: runPassOver<Pass::FixedUpdate>(run, n); return;
    case kLateUpdate: runPassOver<Pass::LateUpdate>(run, n); return;
    default: Component::runHook(h, run, n);
  }
}

void Fsm::Update() { runPass<Pass::Update>(); }
void Fsm::FixedUpdate() {
  if (fixedUpdate_) runPass<Pass::FixedUpdate>();
}
void Fsm::LateUpdate() {
  if (lateUpdate_) runPass<Pass::LateUpdate>();
}

void Fsm::handleContact(ContactKindId k) {
  contacts_ |= k;
  setHeardKinds(contacts_);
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
