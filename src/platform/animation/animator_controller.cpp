/*
 * Turns the JSON of an animator controller into the tables the animator runs on, checking it along
 * the way. loadController() reads parameters first, then all state names, then each state's clip,
 * speed and transitions, because conditions and transitions are stored as indices into lists that
 * must already be filled. Errors go through ctx.fail, and the code after such a call relies on it
 * not returning: indices are used unchecked from there on. ctx.attempt wraps the pieces of a state
 * so that an error in one does not keep the next from being read.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <array>

namespace kestrane {

// Gives the first match or -1. Conditions keep this index, so parameters must not be reordered or
// removed once transitions are loaded.
int AnimatorController::findParameter(const std::string& name) const {
  for (size_t k = 0; k < parameters.size(); ++k)
    if (parameters[k].name == name) return static_cast<int>(k);
  return -1;
}

int AnimatorController::findState(const std::string& name) const {
  for (size_t k = 0; k < states.size(); ++k)
    if (states[k].name == name) return static_cast<int>(k);
  return -1;
}

namespace {

// The position in this list is cast straight to AnimatedProperty, so the order must match the
// enum: "rotation.x" is at 3, as RotationX is. A new property needs its name at the same place.
constexpr std::array kPropertyNames{"position.x", "position.y", "position.z", "rotation.x", "rotation.y",
                                    "rotation.z", "scale.x",    "scale.y",    "scale.z",    "color.r",
                                    "color.g",    "color.b",    "color.a",    "active",     "sprite"};
// Cast by position to ConditionMode in the same way.
constexpr std::array kModeNames{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};

template <size_t N>
int nameIndex(const std::array<const char*, N>& names, const std::string& s) {
  for (size_t k = 0; k < N; ++k)
    if (s == names[k]) return static_cast<int>(k);
  return -1;
}

template <size_t N>
std::string listOf(const std::array<const char*, N>& names) {
  std::string out;
  for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

// `; did you mean ...` among fixed names, or among the names of parameters or states.
template <size_t N>
std::string nearest(const std::string& wrong, const std::array<const char*, N>& names) {
  return didYouMean(wrong, std::vector<std::string>(names.begin(), names.end()));
}
template <class Named>
std::string nearest(const std::string& wrong, const std::vector<Named>& named) {
  std::vector<std::string> names;
  for (const Named& n : named) names.push_back(n.name);
  return didYouMean(wrong, names);
}

// The text in `what` is the entire message when j is not an object and the opening of the message
// when a key is unknown.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, const char* what, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail(what);
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    if (!known) {
      // The unknown key joins the path before the failure, so that the error is placed at the key
      // and not at the object around it.
      PathStep s(ctx, key);
      const std::vector<std::string> names(allowed.begin(), allowed.end());
      ctx.fail(std::string(what) + " (unknown key \"" + key + "\")" + didYouMean(key, names));
    }
  }
}

void loadParameters(const json& j, AnimatorController& c, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("an object of parameters {NAME: \"trigger\" or {KIND: VALUE}}");
  for (auto& [name, value] : j.items()) {
    PathStep s(ctx, name);
    AnimatorParameter p;
    p.name = name;
    if (value.is_string() && value.get<std::string>() == "trigger") {
      p.type = AnimatorParameterType::Trigger;
    } else if (value.is_object() && value.size() == 1) {
      // The size check above guarantees exactly one entry, so its key is the kind: {"int": 3}
      // gives an Int with i = 3, and b and f keep their defaults.
      const std::string kind = value.begin().key();
      PathStep k(ctx, kind);
      const json& v = value.begin().value();
      if (kind == "bool") {
        p.type = AnimatorParameterType::Bool;
        p.b = readBool(v, ctx);
      } else if (kind == "int") {
        p.type = AnimatorParameterType::Int;
        p.i = readInt(v, ctx);
      } else if (kind == "float") {
        p.type = AnimatorParameterType::Float;
        p.f = readFloat(v, ctx);
      } else {
        ctx.fail("a parameter kind: bool, int or float");
      }
    } else {
      ctx.fail("\"trigger\", {\"bool\": B}, {\"int\": N} or {\"float\": F}");
    }
    // The order of insertion here fixes the index by which conditions refer to the parameter.
    c.parameters.push_back(p);
  }
}

void loadBinding(const json& j, AnimationBinding& b, LoadContext& ctx) {
  checkKeys(j, {"path", "property", "keys"}, "a curve {\"path\", \"property\", \"keys\"}", ctx);
  if (j.contains("path")) {
    PathStep s(ctx, "path");
    b.path = readString(j["path"], ctx);
  }
  {
    // The property is read before the keys because it decides their form. The braces end this path
    // step, so errors in the keys are not reported under "property".
    PathStep s(ctx, "property");
    if (!j.contains("property")) ctx.fail("a property: " + listOf(kPropertyNames));
    const std::string name = readString(j["property"], ctx);
    int k = nameIndex(kPropertyNames, name);
    if (k < 0) ctx.fail("a property: " + listOf(kPropertyNames) + nearest(name, kPropertyNames));
    b.property = static_cast<AnimatedProperty>(k);
  }
  PathStep s(ctx, "keys");
  // At least one key is required: sampling a stepped binding reads an entry even when the time
  // lies before the first key.
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) ctx.fail("an array of keys [time, value, ...]");
  const json& keys = j["keys"];
  // Starts far below usual times, so the first key passes the order check even when its time is
  // negative.
  float last = -1e30f;
  for (size_t k = 0; k < keys.size(); ++k) {
    PathStep ks(ctx, k);
    const json& key = keys[k];
    const bool stepped = b.property == AnimatedProperty::Active || b.property == AnimatedProperty::Sprite;
    // Number keys may have two to four elements, stepped keys exactly two, as they have no
    // tangents.
    if (!key.is_array() || key.size() < 2 || (stepped && key.size() != 2) || key.size() > 4)
      ctx.fail(stepped ? "a key [time, value]" : "a key [time, value] or [time, value, inTangent, outTangent]");
    const float time = readFloat(key[0], ctx);
    // Equal times pass, which allows a jump; on a stepped binding the later of the two keys then
    // wins.
    if (time < last) ctx.fail("keys in time order");
    last = time;
    if (b.property == AnimatedProperty::Active) {
      // Times and values are appended in pairs, since sampling uses one index for both lists.
      b.stepTimes.push_back(time);
      b.activeValues.push_back(readBool(key[1], ctx));
    } else if (b.property == AnimatedProperty::Sprite) {
      b.stepTimes.push_back(time);
      // A null value stands for no sprite: it is stored as an empty name and skips both content
      // checks below.
      std::string name = key[1].is_null() ? std::string() : readString(key[1], ctx);
      if (!name.empty() && !ctx.spriteExists(name)) {
        std::vector<std::string> known = ctx.spriteNames();
        ctx.fail("a sprite of the content (no sprite \"" + name + "\"; sprites: " + nameList(known) + ")" +
                 didYouMean(name, known));
      }
      if (!name.empty())
        if (std::string why = ctx.checkSprite(name); !why.empty()) ctx.fail("a sprite that can be read (" + why + ")");
      b.spriteValues.push_back(name);
    } else {
      Keyframe f;
      f.time = time;
      f.value = readFloat(key[1], ctx);
      // A key of three elements sets only the incoming tangent; the outgoing one keeps the default
      // of Keyframe.
      if (key.size() > 2) f.inTangent = readFloat(key[2], ctx);
      if (key.size() > 3) f.outTangent = readFloat(key[3], ctx);
      b.curve.keys.push_back(f);
    }
  }
}

void loadClip(const json& j, AnimationClip& clip, LoadContext& ctx) {
  checkKeys(j, {"length", "loop", "curves"}, "a clip {\"length\", \"loop\", \"curves\"}", ctx);
  if (j.contains("loop")) {
    PathStep s(ctx, "loop");
    clip.loop = readBool(j["loop"], ctx);
  }
  if (j.contains("curves")) {
    PathStep s(ctx, "curves");
    if (!j["curves"].is_array()) ctx.fail("an array of curves");
    for (size_t k = 0; k < j["curves"].size(); ++k) {
      PathStep cs(ctx, k);
      clip.bindings.emplace_back();
      loadBinding(j["curves"][k], clip.bindings.back(), ctx);
    }
  }
  float latest = 0;
  for (const AnimationBinding& b : clip.bindings) {
    // Keys are in time order, so the last one is the latest of its curve. Curves ending at 0.5 and
    // 2 give a length of 2, and a clip without curves gets 0.
    if (!b.curve.keys.empty()) latest = std::max(latest, b.curve.keys.back().time);
    if (!b.stepTimes.empty()) latest = std::max(latest, b.stepTimes.back());
  }
  clip.length = latest;
  if (j.contains("length")) {
    PathStep s(ctx, "length");
    // A written length replaces the computed one, even a shorter one, in which case playback never
    // reaches the later keys.
    clip.length = readFloat(j["length"], ctx);
    if (clip.length < 0) ctx.fail("a length of 0 or more");
  }
}

void loadCondition(const json& j, const AnimatorController& c, AnimatorCondition& out, LoadContext& ctx) {
  checkKeys(j, {"parameter", "mode", "threshold"}, "a condition {\"parameter\", \"mode\", \"threshold\"}", ctx);
  {
    PathStep s(ctx, "parameter");
    if (!j.contains("parameter")) ctx.fail("the name of a parameter");
    const std::string name = readString(j["parameter"], ctx);
    out.parameter = c.findParameter(name);
    if (out.parameter < 0) ctx.fail("the name of a parameter of the controller" + nearest(name, c.parameters));
  }
  // The index is valid here only because the failure above does not return.
  const AnimatorParameterType type = c.parameters[static_cast<size_t>(out.parameter)].type;
  const bool flag = type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
  // The default depends on the parameter's kind. With the threshold left at 0, a condition naming
  // just an int parameter means "greater than 0".
  out.mode = flag ? ConditionMode::If : ConditionMode::Greater;
  if (j.contains("mode")) {
    PathStep s(ctx, "mode");
    const std::string name = readString(j["mode"], ctx);
    int m = nameIndex(kModeNames, name);
    if (m < 0) ctx.fail("a mode: " + listOf(kModeNames) + nearest(name, kModeNames));
    out.mode = static_cast<ConditionMode>(m);
  }
  const bool flagMode = out.mode == ConditionMode::If || out.mode == ConditionMode::IfNot;
  // Flags take only the flag modes and numbers only the others. Equality is refused for floats
  // because holds() compares the int field there, which a float parameter never sets.
  if (flagMode != flag || (type == AnimatorParameterType::Float && (out.mode == ConditionMode::Equals ||
                                                                    out.mode == ConditionMode::NotEqual))) {
    PathStep s(ctx, "mode");
    ctx.fail(type == AnimatorParameterType::Trigger ? "If (a trigger is tested by If)"
             : type == AnimatorParameterType::Bool  ? "If or IfNot (the parameter is a bool)"
             : type == AnimatorParameterType::Int   ? "Greater, Less, Equals or NotEqual (the parameter is an int)"
                                                    : "Greater or Less (the parameter is a float)");
  }
  // IfNot on a trigger gets past the check above, as both are of the flag kind, so it is refused
  // here.
  if (type == AnimatorParameterType::Trigger && out.mode != ConditionMode::If) {
    PathStep s(ctx, "mode");
    ctx.fail("If (a trigger is tested by If)");
  }
  // A threshold is accepted with If and IfNot too, but holds() does not look at it for them.
  if (j.contains("threshold")) {
    PathStep s(ctx, "threshold");
    out.threshold = readFloat(j["threshold"], ctx);
  }
}

// c must already hold the names of all states and all parameters, or valid references would be
// refused.
void loadTransition(const json& j, AnimatorController& c, AnimatorTransition& t, LoadContext& ctx) {
  checkKeys(j, {"to", "exitTime", "conditions"}, "a transition {\"to\", \"exitTime\", \"conditions\"}", ctx);
  {
    PathStep s(ctx, "to");
    if (!j.contains("to")) ctx.fail("the name of a state");
    const std::string name = readString(j["to"], ctx);
    t.to = c.findState(name);
    if (t.to < 0) ctx.fail("the name of a state of the controller" + nearest(name, c.states));
  }
  // An explicit null counts the same as a missing exit time.
  if (j.contains("exitTime") && !j["exitTime"].is_null()) {
    PathStep s(ctx, "exitTime");
    t.hasExitTime = true;
    t.exitTime = readFloat(j["exitTime"], ctx);
  }
  if (j.contains("conditions")) {
    PathStep s(ctx, "conditions");
    if (!j["conditions"].is_array()) ctx.fail("an array of conditions");
    for (size_t k = 0; k < j["conditions"].size(); ++k) {
      PathStep cs(ctx, k);
      t.conditions.emplace_back();
      loadCondition(j["conditions"][k], c, t.conditions.back(), ctx);
    }
  }
  // Without either it would be taken in every frame, for ever.
  if (!t.hasExitTime && t.conditions.empty()) ctx.fail("a transition with conditions, an exit time or both");
}

}  // namespace

void loadController(const json& j, AnimatorController& c, LoadContext& ctx) {
  checkKeys(j, {"parameters", "start", "states"}, "a controller {\"parameters\", \"start\", \"states\"}", ctx);
  // Clears what an earlier load left, so that lists do not grow on a second one. It comes after
  // the key check, so content that fails there leaves c untouched.
  c = AnimatorController{};
  if (j.contains("parameters")) {
    PathStep s(ctx, "parameters");
    loadParameters(j["parameters"], c, ctx);
  }
  {
  PathStep ss(ctx, "states");
  // Requiring a state keeps the default start index of 0 valid.
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) ctx.fail("an array of states");
  const json& states = j["states"];
  // Names first, so that transitions may point forward.
  for (size_t k = 0; k < states.size(); ++k) {
    PathStep s(ctx, k);
    const json& st = states[k];
    if (!st.is_object() || !st.contains("name") || !st["name"].is_string())
      ctx.fail("a state {\"name\", \"clip\", \"speed\", \"transitions\"}");
    const std::string name = st["name"].get<std::string>();
    // findState() returns the first match, so a second state of the same name could never be
    // reached.
    if (c.findState(name) >= 0) {
      PathStep n(ctx, "name");
      ctx.fail("a state name used once in the controller");
    }
    c.states.emplace_back();
    c.states.back().name = name;
  }
  for (size_t k = 0; k < states.size(); ++k) {
    PathStep s(ctx, k);
    const json& st = states[k];
    ctx.attempt([&] {
      checkKeys(st, {"name", "clip", "speed", "transitions"}, "a state {\"name\", \"clip\", \"speed\", \"transitions\"}", ctx);
    });
    // The first loop has created all the states, so the vector no longer grows and this reference
    // stays valid.
    AnimatorStateInfo& state = c.states[k];
    // Each clip, speed and transition is a piece of its own: `check` tells the errors of all.
    if (st.contains("clip")) {
      PathStep cs(ctx, "clip");
      ctx.attempt([&] { loadClip(st["clip"], state.clip, ctx); });
    }
    if (st.contains("speed")) {
      PathStep cs(ctx, "speed");
      ctx.attempt([&] { state.speed = readFloat(st["speed"], ctx); });
    }
    if (st.contains("transitions")) {
      PathStep ts(ctx, "transitions");
      // This failure is outside any attempt in this function, so it ends the load instead of
      // moving on to the next state.
      if (!st["transitions"].is_array()) ctx.fail("an array of transitions");
      for (size_t t = 0; t < st["transitions"].size(); ++t) {
        PathStep one(ctx, t);
        // Read into a local and added only on success, so a failed transition does not remain in
        // the list pointing at state 0 by default.
        AnimatorTransition read;
        if (ctx.attempt([&] { loadTransition(st["transitions"][t], c, read, ctx); }))
          state.transitions.push_back(std::move(read));
      }
    }
  }
  }
  // Without "start" the index stays 0, the first state written.
  if (j.contains("start")) {
    PathStep s(ctx, "start");
    const std::string name = readString(j["start"], ctx);
    c.start = c.findState(name);
    if (c.start < 0) ctx.fail("the name of a state of the controller" + nearest(name, c.states));
  }
}

}  // namespace kestrane
