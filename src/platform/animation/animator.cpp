/*
 * Plays a controller's states on one object by turning time and parameter values into writes on
 * transforms, tints, sprites and active flags. On a pass, advance() has prepare() build the tables
 * if needed, enters the start state or moves the clock and tries transitions, then calls sample(),
 * which hands the active clip's bindings to apply(). The parameter setters store into values_, and
 * a change shows when a later pass tests conditions. values_, targets_ and firstBinding_ follow
 * the controller's parameter, binding and state order and are built once, so they fit the
 * controller only as it stood then.
 */
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/engine/engine.h"

namespace kestrane {

static std::vector<std::string> loadAnimator(Describable* d, const json& j, LoadContext& ctx) {
  if (!j.contains("controller")) return {};
  PathStep s(ctx, "controller");
  loadController(j["controller"], static_cast<Animator*>(static_cast<Component*>(d))->controller, ctx);
  return {"controller"};
}

// Reports the run's current values without calling prepare(), so dumping leaves the animator as it
// was.
void dumpAnimator(const Describable* d, json& out) {
  const auto* a = static_cast<const Animator*>(static_cast<const Component*>(d));
  out["state"] = a->stateName();
  out["stateTime"] = dumpFloat(a->time_);
  json params = json::object();
  for (size_t k = 0; k < a->controller.parameters.size(); ++k) {
    const AnimatorParameter& p = a->controller.parameters[k];
    // values_ is empty until prepare() has run; for an index it does not cover, the parameter's
    // starting value is written instead.
    const bool known = k < a->values_.size();
    switch (p.type) {
      case AnimatorParameterType::Trigger:
      case AnimatorParameterType::Bool: params[p.name] = known ? a->values_[k].b : p.b; break;
      case AnimatorParameterType::Int: params[p.name] = known ? a->values_[k].i : p.i; break;
      case AnimatorParameterType::Float: params[p.name] = dumpFloat(known ? a->values_[k].f : p.f); break;
    }
  }
  out["parameters"] = params;
}

KESTRANE_DESCRIBE(Animator, Component) {
  return b.doc("Plays a controller of states, clips of keyframed curves and transitions on parameters and exit times.").base(Component::Type())
      .field("speed", &Animator::speed)
      .method("SetTrigger", &Animator::SetTrigger)
      .method("ResetTrigger", &Animator::ResetTrigger)
      .method("SetBool", &Animator::SetBool)
      .method("SetInteger", &Animator::SetInteger)
      .method("SetFloat", &Animator::SetFloat)
      .method("GetBool", &Animator::GetBool)
      .method("GetInteger", &Animator::GetInteger)
      .method("GetFloat", &Animator::GetFloat)
      .method("Play", &Animator::Play)
      .custom({loadAnimator, dumpAnimator})
      .build();
}

void Animator::Awake() {
  // prepare() takes effect once, so running it on an empty controller would leave the tables empty
  // for one assigned later.
  if (!controller.states.empty()) prepare();
}

Animator::~Animator() { AnimationSystem::instance().remove(this); }

void Animator::OnEnable() { AnimationSystem::instance().add(this); }
void Animator::OnDisable() { AnimationSystem::instance().remove(this); }

// Goes down one level per path segment and stops with null at the first missing child. For
// "arm/hand", end is 3 and then 8; begin becomes 4 and then 9, which is past the size and ends the
// loop.
static GameObject* descendant(GameObject* from, const std::string& path) {
  GameObject* o = from;
  size_t begin = 0;
  while (o && begin <= path.size()) {
    const size_t end = std::min(path.find('/', begin), path.size());
    o = o->findChild(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return o;
}

void Animator::prepare() const {
  if (prepared_) return;
  prepared_ = true;
  values_.clear();
  for (const AnimatorParameter& p : controller.parameters) values_.push_back({p.b, p.i, p.f});
  targets_.clear();
  firstBinding_.clear();
  for (const AnimatorStateInfo& s : controller.states) {
    // States with 2, 0 and 3 bindings get the offsets 0, 2 and 2, and targets_ ends with 5
    // entries.
    firstBinding_.push_back(targets_.size());
    for (const AnimationBinding& b : s.clip.bindings) {
      GameObject* o = b.path.empty() ? &gameObject() : descendant(&gameObject(), b.path);
      if (!o) engine().log.warning("Animator: no object \"" + b.path + "\" under: " + gameObject().name);
      // A missing object still takes an entry: sample() finds targets by offset, so leaving one
      // out would shift all later bindings onto the wrong objects.
      targets_.emplace_back(o);
    }
  }
}

// Turns a name into an index valid for both values_ and the controller's parameters, or warns and
// returns -1. Callers must test for -1 before indexing.
int Animator::parameter(const std::string& name, AnimatorParameterType type, bool triggerOrBool) const {
  prepare();
  const int k = controller.findParameter(name);
  if (k < 0 || static_cast<size_t>(k) >= values_.size()) {
    engine().log.warning("Animator: no parameter \"" + name + "\" on: " + gameObject().name);
    return -1;
  }
  const AnimatorParameterType t = controller.parameters[static_cast<size_t>(k)].type;
  const bool flag = t == AnimatorParameterType::Trigger || t == AnimatorParameterType::Bool;
  // With triggerOrBool set, the type argument is ignored and either flag kind passes; otherwise
  // the kinds must be equal, so SetBool refuses a trigger.
  if (triggerOrBool ? !flag : t != type) {
    engine().log.warning("Animator: parameter \"" + name + "\" is of another kind on: " + gameObject().name);
    return -1;
  }
  return k;
}

void Animator::SetTrigger(const std::string& name) {
  if (int k = parameter(name, AnimatorParameterType::Trigger); k >= 0) values_[static_cast<size_t>(k)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int k = parameter(name, AnimatorParameterType::Trigger); k >= 0) values_[static_cast<size_t>(k)].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (int k = parameter(name, AnimatorParameterType::Bool); k >= 0) values_[static_cast<size_t>(k)].b = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (int k = parameter(name, AnimatorParameterType::Int); k >= 0) values_[static_cast<size_t>(k)].i = value;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int k = parameter(name, AnimatorParameterType::Float); k >= 0) values_[static_cast<size_t>(k)].f = value;
}
bool Animator::GetBool(const std::string& name) const {
  // An unknown name or a number parameter reads as false, after the warning from parameter().
  int k = parameter(name, AnimatorParameterType::Bool, true);
  return k >= 0 && values_[static_cast<size_t>(k)].b;
}
int Animator::GetInteger(const std::string& name) const {
  int k = parameter(name, AnimatorParameterType::Int);
  return k >= 0 ? values_[static_cast<size_t>(k)].i : 0;
}
float Animator::GetFloat(const std::string& name) const {
  int k = parameter(name, AnimatorParameterType::Float);
  return k >= 0 ? values_[static_cast<size_t>(k)].f : 0.0f;
}

void Animator::Play(const std::string& stateName) {
  const int s = controller.findState(stateName);
  if (s < 0) {
    engine().log.warning("Animator: no state \"" + stateName + "\" on: " + gameObject().name);
    return;
  }
  // Nothing is sampled here; the next advance() adds its time step first. Called before the first
  // pass, this also keeps the start state from being entered, since state_ is no longer negative.
  enterState(s);
}

const std::string& Animator::stateName() const {
  // The function returns a reference, so the empty name needs storage that outlives the call.
  static const std::string none;
  return state_ >= 0 ? controller.states[static_cast<size_t>(state_)].name : none;
}

float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  const float length = controller.states[static_cast<size_t>(state_)].clip.length;
  // time_ is not wrapped for looping clips, so time 5 in a clip of length 2 gives 2.5, and an exit
  // time of 2 means after two full rounds.
  return length > 0 ? time_ / length : 1.0f;
}

void Animator::enterState(int s) {
  state_ = s;
  time_ = 0;
}

bool Animator::holds(const AnimatorCondition& c) const {
  const Value& v = values_[static_cast<size_t>(c.parameter)];
  const AnimatorParameterType t = controller.parameters[static_cast<size_t>(c.parameter)].type;
  const float x = t == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
  switch (c.mode) {
    case ConditionMode::If: return v.b;
    case ConditionMode::IfNot: return !v.b;
    case ConditionMode::Greater: return x > c.threshold;
    case ConditionMode::Less: return x < c.threshold;
    // The threshold is cut toward zero before comparing, so 2.7 tests for 2.
    case ConditionMode::Equals: return v.i == static_cast<int>(c.threshold);
    case ConditionMode::NotEqual: return v.i != static_cast<int>(c.threshold);
  }
  return false;
}

// The first transition of the active state, in the controller's order, that may be taken;
// the triggers it tests are used up by taking it.
bool Animator::tryTransitions() {
  const AnimatorStateInfo& s = controller.states[static_cast<size_t>(state_)];
  for (const AnimatorTransition& t : s.transitions) {
    if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
    bool all = true;
    // An empty condition list leaves this true, so a transition with only an exit time is taken
    // once that time is reached.
    for (const AnimatorCondition& c : t.conditions) all = all && holds(c);
    if (!all) continue;
    for (const AnimatorCondition& c : t.conditions)
      if (controller.parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
        values_[static_cast<size_t>(c.parameter)].b = false;
    enterState(t.to);
    // Returning here limits a pass to one transition; those of the new state are first tried on
    // the next pass.
    return true;
  }
  return false;
}

void Animator::advance(float dt) {
  if (controller.states.empty()) return;
  prepare();
  if (state_ < 0) {
    // The first pass ignores dt and tests no transitions, so the start state is shown at time 0.
    enterState(controller.start);
  } else {
    // Both speeds scale the step: dt 0.1 with speeds 2 and 3 adds 0.6 seconds.
    time_ += dt * speed * controller.states[static_cast<size_t>(state_)].speed;
    tryTransitions();
  }
  // Sampling comes last, so a state entered in this pass already shows its first frame instead of
  // the old state's pose.
  sample();
}

namespace {

// The last stepped key at or before t (the first before it starts).
size_t stepAt(const std::vector<float>& times, float t) {
  // With times 0, 1, 1, 2 and t = 1 this ends at index 2: of keys at the same time the last one
  // wins. An empty list also gives 0, so callers need at least one key.
  size_t k = 0;
  while (k + 1 < times.size() && times[k + 1] <= t) ++k;
  return k;
}

float& component(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float& channel(Color& c, int k) { return k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a; }

// The value of a role on the object: the most specific one its live components describe (a
// sprite's own tint before the tint every drawn thing has), the first of those in component
// order; null when none describes it as a value of type T.
template <class T>
T* roleValue(GameObject& o, std::string_view role) {
  T* found = nullptr;
  int best = -1;
  for (const auto& c : o.components()) {
    if (!c->alive()) continue;
    int depth = 0;
    const FieldInfo* r = c->type().findRole(role, &depth);
    // A tie in depth keeps the earlier component, and best starts at -1 so that depth 0 can win.
    // The codec comparison is what makes the cast to T* below valid.
    if (!r || depth <= best || r->codec != &CodecFor<T>::get()) continue;
    found = static_cast<T*>(r->address(c.get()));
    best = depth;
  }
  return found;
}

void apply(GameObject& o, const AnimationBinding& b, float t) {
  Transform& tr = o.transform();
  // The subtractions below turn the property into an axis or channel number, so the enumerators of
  // a group must stay adjacent and in order: RotationZ minus RotationX is 2, the z axis.
  const int p = static_cast<int>(b.property);
  switch (b.property) {
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY:
    case AnimatedProperty::PositionZ: {
      // A binding drives a single axis, so the current vector is read first and the other two
      // components are written back as they were.
      Vector3 v = tr.localPosition();
      component(v, p - static_cast<int>(AnimatedProperty::PositionX)) = b.curve.Evaluate(t);
      tr.setLocalPosition(v);
      break;
    }
    case AnimatedProperty::RotationX:
    case AnimatedProperty::RotationY:
    case AnimatedProperty::RotationZ: {
      Vector3 e = tr.localRotation().eulerAngles();
      component(e, p - static_cast<int>(AnimatedProperty::RotationX)) = b.curve.Evaluate(t);
      tr.setLocalEulerAngles(e);
      break;
    }
    case AnimatedProperty::ScaleX:
    case AnimatedProperty::ScaleY:
    case AnimatedProperty::ScaleZ: {
      Vector3 v = tr.localScale();
      component(v, p - static_cast<int>(AnimatedProperty::ScaleX)) = b.curve.Evaluate(t);
      tr.setLocalScale(v);
      break;
    }
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA: {
      const int k = p - static_cast<int>(AnimatedProperty::ColorR);
      if (Color* tint = roleValue<Color>(o, "tint")) channel(*tint, k) = b.curve.Evaluate(t);
      break;
    }
    case AnimatedProperty::Active: {
      const bool on = b.activeValues[stepAt(b.stepTimes, t)];
      // SetActive is called only on a change, not again on every pass while a key holds.
      if (o.activeSelf() != on) o.SetActive(on);
      break;
    }
    case AnimatedProperty::Sprite:
      if (SpriteRef* sprite = roleValue<SpriteRef>(o, "sprite")) {
        const std::string& name = b.spriteValues[stepAt(b.stepTimes, t)];
        if (sprite->name != name) sprite->name = name;
      }
      break;
  }
}

}  // namespace

void Animator::sample() {
  const AnimatorStateInfo& s = controller.states[static_cast<size_t>(state_)];
  const AnimationClip& clip = s.clip;
  float t = time_;
  // At time 5 a clip of length 2 is sampled at 1 when it loops and at 2 when it does not. The
  // length test also keeps fmod from dividing by zero.
  if (clip.length > 0) t = clip.loop ? std::fmod(time_, clip.length) : std::min(time_, clip.length);
  // Negative speeds can take time below zero, and fmod keeps the sign: -0.5 in a looping clip of
  // length 2 becomes 1.5, while a clip that does not loop stays at its start.
  if (t < 0) t = clip.loop ? t + clip.length : 0;
  const size_t first = firstBinding_.size() > static_cast<size_t>(state_) ? firstBinding_[static_cast<size_t>(state_)] : 0;
  for (size_t k = 0; k < clip.bindings.size(); ++k) {
    if (first + k >= targets_.size()) break;
    // A binding whose path matched no object has a null target and is passed over; the clip's
    // other bindings still play.
    if (GameObject* o = targets_[first + k].get()) apply(*o, clip.bindings[k], t);
  }
}

}  // namespace kestrane
