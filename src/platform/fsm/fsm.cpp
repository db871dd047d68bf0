#include "platform/fsm/fsm.h"

#include "platform/engine/engine.h"

namespace kestrane {

// ---- description: the machine's content is read and dumped as a whole --------------------

static std::vector<std::string> loadMachine(Describable* d, const json& j, LoadContext& ctx);
static void dumpMachine(const Describable* d, json& out);

KESTRANE_DESCRIBE(Fsm, Component) {
  return b.doc("A state machine: variables, states of actions and transitions on events (see Machines in content-format.md).").base(Component::Type()).custom({loadMachine, dumpMachine}).build();
}

static std::vector<std::string> loadMachine(Describable* d, const json& j, LoadContext& ctx) {
  auto* fsm = static_cast<Fsm*>(static_cast<Component*>(d));
  if (j.contains("name")) {
    PathStep s(ctx, "name");
    fsm->name = readString(j["name"], ctx);
  }
  if (j.contains("variables")) {
    PathStep s(ctx, "variables");
    fsm->variables.load(j["variables"], ctx);
  }
  // States first by name, so that transitions may point forward.
  const json* states = j.contains("states") ? &j["states"] : nullptr;
  if (states) {
    PathStep s(ctx, "states");
    if (!states->is_array()) ctx.fail("an array of states");
    for (size_t i = 0; i < states->size(); ++i) {
      PathStep si(ctx, i);
      const json& st = (*states)[i];
      if (!st.is_object() || !st.contains("name") || !st["name"].is_string()) ctx.fail("a state {\"name\": ..., \"actions\": [...], \"transitions\": {...}}");
      std::string n = st["name"].get<std::string>();
      if (fsm->findState(n)) {
        PathStep ns(ctx, "name");
        ctx.fail("a state name used once in the machine");
      }
      fsm->addState(n);
    }
  }
  auto stateNamed = [&](const json& v) -> FsmState* {
    if (!v.is_string()) ctx.fail("a state name");
    FsmState* s = fsm->findState(v.get<std::string>());
    if (!s) ctx.fail("the name of a state of the machine (\"" + v.get<std::string>() + "\" is none)");
    return s;
  };
  auto loadTransitions = [&](const json& t, FsmState* from) {
    if (!t.is_object()) ctx.fail("an object {EVENT: STATE, ...}");
    for (auto& [event, to] : t.items()) {
      PathStep s(ctx, event);
      if (event.empty()) ctx.fail("an event name");
      FsmState* target = stateNamed(to);
      if (from) fsm->addTransition(from, event, target);
      else fsm->addGlobalTransition(event, target);
    }
  };
  void* outer = ctx.machine;
  ctx.machine = fsm;
  if (states) {
    PathStep s(ctx, "states");
    for (size_t i = 0; i < states->size(); ++i) {
      PathStep si(ctx, i);
      const json& st = (*states)[i];
      FsmState* state = fsm->states()[i].get();
      for (auto& [key, value] : st.items()) {
        if (key != "name" && key != "actions" && key != "transitions") {
          PathStep ks(ctx, key);
          ctx.fail("only \"name\", \"actions\" and \"transitions\" in a state");
        }
      }
      if (st.contains("actions")) {
        PathStep as(ctx, "actions");
        const json& actions = st["actions"];
        if (!actions.is_array()) ctx.fail("an array of actions");
        for (size_t a = 0; a < actions.size(); ++a) {
          PathStep ai(ctx, a);
          const json& aj = actions[a];
          if (!aj.is_object() || !aj.contains("type") || !aj["type"].is_string()) ctx.fail("an action {\"type\": NAME, ...}");
          const TypeInfo* t = TypeRegistry::instance().find(aj["type"].get<std::string>());
          if (!t || t->category != TypeCategory::Action || !t->create) {
            PathStep ts(ctx, "type");
            ctx.fail("the name of an action type (\"" + aj["type"].get<std::string>() + "\" is none)");
          }
          std::unique_ptr<Describable> made = t->create();
          auto action = std::unique_ptr<FsmStateAction>(static_cast<FsmStateAction*>(made.release()));
          FsmStateAction* raw = action.get();
          fsm->adopt(state, std::move(action));
          raw->Reset();
          loadDescribed(raw, *t, aj, ctx);
        }
      }
      if (st.contains("transitions")) {
        PathStep ts(ctx, "transitions");
        loadTransitions(st["transitions"], state);
      }
    }
  }
  ctx.machine = outer;
  if (j.contains("globalTransitions")) {
    PathStep s(ctx, "globalTransitions");
    loadTransitions(j["globalTransitions"], nullptr);
  }
  if (j.contains("start")) {
    PathStep s(ctx, "start");
    fsm->setStartState(stateNamed(j["start"]));
  } else if (!fsm->states().empty()) {
    fsm->setStartState(fsm->states().front().get());
  }
  return {"name", "variables", "states", "globalTransitions", "start"};
}

static void dumpMachine(const Describable* d, json& out) {
  auto* fsm = static_cast<const Fsm*>(static_cast<const Component*>(d));
  out["name"] = fsm->name;
  out["activeState"] = fsm->activeState() ? json(fsm->activeState()->name) : json(nullptr);
  out["variables"] = fsm->variables.dump();
  json states = json::array();
  for (auto& s : fsm->states()) {
    json actions = json::array();
    for (auto& a : s->actions) actions.push_back(a->type().dump(a.get()));
    states.push_back(json{{"name", s->name}, {"actions", actions}});
  }
  out["states"] = states;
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
  // Leaving the state lets contact actions drop their registrations.
  if (active_) exitActive();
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
  if (frame != countedFrame_) {
    countedFrame_ = frame;
    changesThisFrame_ = 0;
  }
  if (++changesThisFrame_ > kMaxStateChangesPerFrame) {
    haltedFrame_ = frame;
    engine().log.error("Fsm " + path() + ": more than " + std::to_string(kMaxStateChangesPerFrame) +
                       " state changes in one frame (" + activeStateName() + " -> " + to->name +
                       " on " + cause.name() + "); stopped until the next frame");
    return;
  }
  FsmState* from = active_;
  if (from) exitActive();
  ++changeCount_;
  if (engine().trace) {
    json line{{"frame", engine().time.frameCount}, {"fsm", path()}, {"event", cause.name()},
              {"from", from ? json(from->name) : json(nullptr)}, {"to", to->name}};
    engine().trace(line.dump());
  }
  enter(to);
}

void Fsm::SendEvent(FsmEvent e) {
  if (e.IsNone() || !active_ || exiting_ || !alive()) return;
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
  switch (target.target) {
    case FsmEventTarget::Target::Self: SendEvent(e); return;
    case FsmEventTarget::Target::GameObject:
    case FsmEventTarget::Target::GameObjectFsm: {
      GameObject* o = target.object.get();
      if (!o) return;
      for (size_t i = 0; i < o->components().size(); ++i) {
        auto* m = dynamic_cast<Fsm*>(o->components()[i].get());
        if (m && m->alive() && (target.target == FsmEventTarget::Target::GameObject || m->name == target.fsmName))
          m->SendEvent(e);
      }
      return;
    }
    case FsmEventTarget::Target::Broadcast: {
      const auto& objs = engine().objects();
      for (size_t i = 0; i < objs.size(); ++i)
        for (size_t c = 0; c < objs[i]->components().size(); ++c) {
          auto* m = dynamic_cast<Fsm*>(objs[i]->components()[c].get());
          if (m && m->alive() && m->isActiveAndEnabled()) m->SendEvent(e);
        }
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

// A run of machines is walked here, with each machine's pass inlined.
template <Fsm::Pass P>
void Fsm::runPassOver(Component* const* run, size_t n) {
  for (size_t i = 0; i < n; ++i) {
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
  for (auto& a : s->actions) {
    if (!a->active_ || a->finished_) continue;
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
