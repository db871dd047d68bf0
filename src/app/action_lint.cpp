/*
 * Walks a scene's JSON without running it and returns warnings about settings that load but do
 * nothing or read a stale value. The walk has two passes: the first indexes the state machines by
 * object path, the second goes down through objects, components, states and actions and applies
 * the checks to each action whose type is registered. The type registry's field flags (written,
 * ignored) drive the general checks, and a few types are checked by name. One path, pushed and
 * popped in step with the descent, tells each warning where it belongs. JSON of an unexpected
 * shape is skipped without a warning.
 */
#include "app/action_lint.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/content/json_path.h"
#include "platform/content/scene_place.h"
#include "platform/engine/closest_name.h"
#include "platform/engine/describe.h"
#include "platform/engine/ui.h"
#include "platform/fsm/update_type_action.h"

namespace kestrane {

namespace {

using json = nlohmann::json;

// The size test matters: an object with a second key beside "var" or "global" is taken as a plain
// value, not as a binding.
bool isBinding(const json& v) { return v.is_object() && v.size() == 1 && (v.contains("var") || v.contains("global")); }
// "var score" or "global score": a machine variable and a global of one name are two variables.
std::string bindingKey(const json& v) {
  // A binding whose name is not a string gives an empty key, which accessOf drops.
  return v.contains("var") && v["var"].is_string()         ? "var " + v["var"].get<std::string>()
         : v.contains("global") && v["global"].is_string() ? "global " + v["global"].get<std::string>()
                                                           : std::string();
}
// Cuts at the first space only, so a name that has spaces itself survives: "var top score" gives
// "top score".
std::string bindingName(const std::string& key) { return key.substr(key.find(' ') + 1); }

// An explicit null counts as not set. The contains test has to come first, because operator[] on a
// const json must not be given a missing key.
bool isSet(const json& a, const std::string& key) { return a.contains(key) && !a[key].is_null(); }
// Holds only for a literal true. A field bound to a variable gives false here, since its value is
// not known before the run.
bool isTrue(const json& a, const std::string& key) { return a.contains(key) && a[key] == true; }
std::string stringAt(const json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

std::string names(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& n : list) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// Returns an ending to append to a message, or nothing when closestName finds no candidate.
std::string nearest(const std::string& wrong, const std::vector<std::string>& list) {
  const std::string near = closestName(wrong, list);
  return near.empty() ? "" : "; did you mean \"" + near + "\"?";
}

// The enumeration value content wrote (a name or its number), or the type's default.
std::string enumValue(const TypeInfo& t, const json& a, const std::string& key, const std::string& fallback) {
  const FieldInfo* f = t.findField(key);
  if (!f || !a.contains(key)) return fallback;
  const std::vector<std::string> all = f->codec->enumNames();
  const json& v = a[key];
  // A name is passed on as written, without a look in the list of names; a number is used as an
  // index into that list. With three names, 2 gives the third, while 3 or -1 falls through to the
  // fallback.
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer() && v.get<int64_t>() >= 0 && static_cast<size_t>(v.get<int64_t>()) < all.size())
    return all[static_cast<size_t>(v.get<int64_t>())];
  return fallback;
}

// The variables an action's written fields are bound to, and those its other fields read.
struct Access {
  // Keyed by binding, so an action that writes one variable through two fields has one entry here
  // and counts as one writer in machine().
  std::map<std::string, std::string> writes, reads;  // binding key -> field
};
// Collects just the fields bound to a variable or global; typed-in values and fields the type does
// not know are left out. emplace keeps the first field met for a binding, and that field is the
// one a later warning points at.
Access accessOf(const TypeInfo& t, const json& a) {
  Access out;
  if (!a.is_object()) return out;
  for (const auto& [key, value] : a.items()) {
    const FieldInfo* f = t.findField(key);
    if (!f || !isBinding(value)) continue;
    const std::string b = bindingKey(value);
    if (b.empty()) continue;
    if (f->flags & kFieldWritten) out.writes.emplace(b, key);
    else out.reads.emplace(b, key);
  }
  return out;
}

// Holds the state of one walk. run() moves the warnings out at its end, so an instance serves for
// a single run.
class ActionLint {
 public:
  ActionLint(const json& scene, std::string file) : scene_(scene), file_(std::move(file)) {}

  std::vector<LintWarning> run() {
    if (!scene_.is_object() || !scene_.contains("objects")) return {};
    // The index has to be complete before the checks start, as an action may name a machine on an
    // object that comes later in the scene.
    collect(scene_["objects"], "");
    path_.push("objects");
    objects(scene_["objects"], "");
    return std::move(out_);
  }

 private:
  void warn(const std::string& text) { out_.push_back({file_, path_.str(), text, scenePlace(scene_, path_).suffix()}); }
  // Points the warning at one field of the current element, then restores the path for the checks
  // that follow.
  void warnAt(const std::string& key, const std::string& text) {
    path_.push(key);
    warn(text);
    path_.pop();
  }

  // Every machine of the scene by its object's path, for actions that name another machine.
  void collect(const json& list, const std::string& parent) {
    // Builds the same slash-joined paths as objects(): a child "Ball" under "Level" is filed as
    // "Level/Ball". Objects of equal path share one entry, with their machines in scene order.
    if (!list.is_array()) return;
    for (const json& o : list) {
      const std::string path = parent.empty() ? stringAt(o, "name") : parent + "/" + stringAt(o, "name");
      if (o.is_object() && o.contains("components") && o["components"].is_array())
        for (const json& c : o["components"])
          if (stringAt(c, "type") == "Fsm") machines_[path].push_back(&c);
      if (o.is_object() && o.contains("children")) collect(o["children"], path);
    }
  }

  void objects(const json& list, const std::string& parent) {
    if (!list.is_array()) return;
    for (size_t i = 0; i < list.size(); ++i) {
      const json& o = list[i];
      const std::string path = parent.empty() ? stringAt(o, "name") : parent + "/" + stringAt(o, "name");
      path_.push(i);
      if (o.is_object() && o.contains("components") && o["components"].is_array()) {
        // Called before "components" is pushed, so that its warning points at the object and not
        // at one of its components.
        pointerOnWorldObject(o["components"]);
        path_.push("components");
        for (size_t c = 0; c < o["components"].size(); ++c) {
          path_.push(c);
          const json& comp = o["components"][c];
          // A machine is descended into; any other registered component is only checked for
          // ignored fields. A component of unknown type is passed over.
          if (stringAt(comp, "type") == "Fsm") machine(comp, path);
          else if (const TypeInfo* t = TypeRegistry::instance().find(stringAt(comp, "type"))) ignoredFields(*t, comp);
          path_.pop();
        }
        path_.pop();
      }
      if (o.is_object() && o.contains("children")) {
        path_.push("children");
        objects(o["children"], path);
        path_.pop();
      }
      path_.pop();
    }
  }

  // uiFollowMouse writes the pointer's pixels into the position: right for an interface
  // element, pixels read as world units for anything else.
  void pointerOnWorldObject(const json& components) {
    const TypeInfo& element = UIElement::Type();
    // Both flags are gathered over the whole list before deciding, because the interface element
    // may stand after uiFollowMouse.
    bool follows = false, isElement = false;
    for (const json& c : components) {
      const TypeInfo* t = TypeRegistry::instance().find(stringAt(c, "type"));
      follows = follows || (t && t->name == "uiFollowMouse");
      isElement = isElement || (t && t->isA(element));
    }
    if (follows && !isElement)
      warn("uiFollowMouse puts this object at the pointer's pixels, read here as world units: it is for interface "
           "elements. Follow the pointer with GetMousePosition, ScreenToWorldPoint and SetPosition");
  }

  void machine(const json& m, const std::string& object) {
    if (!m.contains("states") || !m["states"].is_array()) return;
    const json& states = m["states"];
    // Who writes each variable, over the whole machine.
    std::map<std::string, int> writers;
    // Counts writing actions per binding key across every state, before any state is checked.
    // readsBeforeWritten needs the total to know whether a later writer is the sole one.
    for (const json& s : states)
      if (s.is_object() && s.contains("actions") && s["actions"].is_array())
        for (const json& a : s["actions"])
          if (const TypeInfo* t = TypeRegistry::instance().find(stringAt(a, "type")))
            for (const auto& w : accessOf(*t, a).writes) ++writers[w.first];
    path_.push("states");
    for (size_t i = 0; i < states.size(); ++i) {
      const json& s = states[i];
      // Skips before anything is pushed, so the path stays balanced.
      if (!s.is_object() || !s.contains("actions") || !s["actions"].is_array()) continue;
      path_.push(i);
      path_.push("actions");
      state(s["actions"], m, object, writers);
      path_.pop();
      path_.pop();
    }
    path_.pop();
  }

  void state(const json& actions, const json& m, const std::string& object, const std::map<std::string, int>& writers) {
    // Both lists run parallel to the actions. An unknown type still takes a slot, with a null type
    // and an empty Access, so that index j means the same action in all three.
    std::vector<const TypeInfo*> types;
    std::vector<Access> access;
    for (const json& a : actions) {
      const TypeInfo* t = TypeRegistry::instance().find(stringAt(a, "type"));
      types.push_back(t);
      access.push_back(t ? accessOf(*t, a) : Access{});
    }
    for (size_t j = 0; j < actions.size(); ++j) {
      const TypeInfo* t = types[j];
      if (!t) continue;
      const json& a = actions[j];
      path_.push(j);
      ignoredFields(*t, a);
      results(*t, a);
      modes(*t, a);
      otherMachine(*t, a, m, object);
      readsBeforeWritten(actions, types, access, j, writers);
      path_.pop();
    }
  }

  // A field no step reads.
  void ignoredFields(const TypeInfo& t, const json& c) {
    if (!c.is_object()) return;
    for (const auto& [key, value] : c.items()) {
      const FieldInfo* f = t.findField(key);
      // Null is let through, since it counts as not set, as in isSet.
      if (!f || !(f->flags & kFieldIgnored) || value.is_null()) continue;
      warnAt(key, "\"" + key + "\" does nothing: " + t.name + " never reads it (" + f->doc + ")");
    }
  }

  // An action that only computes, with nowhere to put what it computes.
  void results(const TypeInfo& t, const json& a) {
    // Looks only at types marked as doing nothing but store results; for others an unset output
    // can be deliberate.
    if (!t.resultsOnly) return;
    std::vector<std::string> outputs;
    bool stored = false;
    for (const FieldInfo* f : t.allFields()) {
      if (!(f->flags & kFieldWritten)) continue;
      outputs.push_back(f->name);
      if (!isSet(a, f->name)) continue;
      // A typed-in value also counts as stored, so the action gets the warning on that field and
      // not the one below as well.
      stored = true;
      if (!isBinding(a[f->name]))
        warnAt(f->name, "the result goes into a value typed in, which nothing else reads: bind \"" + f->name +
                            "\" to a variable, {\"var\": NAME}");
    }
    if (!stored)
      warn(t.name + " only stores results, in " + names(outputs) + ", and none of them is set: it does nothing");
  }

  // Inputs the action reads only in another mode, and results it writes only with some operations.
  void modes(const TypeInfo& t, const json& a) {
    if (t.name == "BallMoving" && !isTrue(a, "everyFrame"))
      warn("BallMoving does nothing without \"everyFrame\": true (it finishes on entering the state)");
    if (t.name == "SetVelocity2dkkk" && !isTrue(a, "everyFrame"))
      for (const char* k : {"Friction", "nextFrameForce", "velocityMagnitude", "newVelocityFsm", "noFriction", "cantMove"})
        if (isSet(a, k))
          warnAt(k, std::string("\"") + k + "\" is read only with \"everyFrame\": true; without it SetVelocity2dkkk gives the body its kept \"Velocity\" once, on entering the state");
    // Looked up by name, so the check is skipped when the type is not registered. isA also lets
    // derived types in.
    const TypeInfo* vectorOperatorType = TypeRegistry::instance().find("Vector3OperatorAdvanced");
    if (vectorOperatorType && t.isA(*vectorOperatorType)) vectorOperator(t, a);
  }

  void vectorOperator(const TypeInfo& t, const json& a) {
    const bool kkk = t.name == "Vector3OperatorAdvancedkkk";
    const std::string op = enumValue(t, a, "operation", "Add");
    // These three operations give a number and the others a vector; this decides which store field
    // is expected below.
    const bool number = op == "DotProduct" || op == "Distance" || op == "Angle";
    if (kkk) {
      const bool v2 = isTrue(a, "useVector2");
      for (const char* k : {"vector1", "vector2"})
        if (v2 && isSet(a, k)) warnAt(k, std::string("\"") + k + "\" is not read while \"useVector2\" is on: the operands are vector2A and vector2B");
      for (const char* k : {"vector2A", "vector2B"})
        if (!v2 && isSet(a, k)) warnAt(k, std::string("\"") + k + "\" is read only with \"useVector2\": true");
      if (isSet(a, "storeVector2Result") && op != "Reflect")
        warnAt("storeVector2Result", "written only by the Reflect operation: with " + op +
                                         " it keeps its value. Turn the vector3 result into a vector2 with Vector3ToVector2");
    }
    if (number && isSet(a, "storeVector3Result"))
      warnAt("storeVector3Result", op + " gives a number, stored in storeFloatResult: storeVector3Result is never written");
    if (!number && isSet(a, "storeFloatResult"))
      warnAt("storeFloatResult", op + " gives a vector, stored in storeVector3Result: storeFloatResult is never written");
    // Asks whether the field that fits the operation is set. DotProduct with only
    // storeVector3Result set fails this, so it gets two warnings: one on that field, and one on
    // the action for storing nothing. Reflect on the kkk type may also be satisfied by
    // storeVector2Result.
    const bool stored = number ? isSet(a, "storeFloatResult")
                               : isSet(a, "storeVector3Result") || (kkk && op == "Reflect" && isSet(a, "storeVector2Result"));
    if (!stored)
      warn("the result of " + op + " (a " + (number ? "number" : "vector") + ") goes to " +
           (number ? "storeFloatResult" : "storeVector3Result") + ", which is not set: nothing is stored");
  }

  // fsmName and variableName of an action that reads another machine's int.
  void otherMachine(const TypeInfo& t, const json& a, const json& m, const std::string& object) {
    // Resolves the object first, then the machine on it, then the variable, and stops at the first
    // step that fails, so one mistake gives one warning.
    const FieldInfo* fsmName = t.findField("fsmName");
    if (!fsmName || !a.contains("fsmName") || !a["fsmName"].is_string()) return;
    std::string target;
    const json owner = a.contains("gameObject") ? a["gameObject"] : json();
    if (owner == "owner") {
      target = object;
    } else if (isBinding(owner) && owner.contains("var") && owner["var"].is_string() && m.contains("variables") &&
               m["variables"].is_object() && m["variables"].contains(owner["var"].get<std::string>())) {
      // Uses the value written for the variable in the scene, as a path to look up in machines_. A
      // variable with no object written there is left alone.
      const json& v = m["variables"][owner["var"].get<std::string>()];
      if (!v.is_object() || !v.contains("gameObject") || !v["gameObject"].is_string()) return;
      target = v["gameObject"].get<std::string>();
    } else {
      return;  // an object only the run knows
    }
    const std::string wanted = a["fsmName"].get<std::string>();
    std::vector<std::string> there;
    // An empty fsmName settles for the first machine on the object. All the names are gathered
    // along the way, for the message and its suggestion.
    const json* found = nullptr;
    if (auto it = machines_.find(target); it != machines_.end())
      for (const json* c : it->second) {
        there.push_back(stringAt(*c, "name"));
        if (there.back() == wanted || (wanted.empty() && !found)) found = c;
      }
    if (!found) {
      warnAt("fsmName", "no machine named \"" + wanted + "\" on \"" + target + "\" (machines there: " + names(there) + ")" +
                            nearest(wanted, there));
      return;
    }
    if (!a.contains("variableName") || !a["variableName"].is_string()) return;
    const std::string variable = a["variableName"].get<std::string>();
    // Only variables declared with an "int" value are candidates, so a float of the wanted name is
    // still reported as missing.
    std::vector<std::string> ints;
    if (found->contains("variables") && (*found)["variables"].is_object())
      for (const auto& [name, value] : (*found)["variables"].items())
        if (value.is_object() && value.contains("int")) ints.push_back(name);
    if (std::find(ints.begin(), ints.end(), variable) == ints.end())
      warnAt("variableName", "machine \"" + stringAt(*found, "name") + "\" on \"" + target + "\" has no int variable \"" +
                                 variable + "\" (its int variables: " + names(ints) + ")" + nearest(variable, ints));
  }

  // Action j reads, on entering the state, a variable that an action of the same state writes
  // only later: an update-type action before it (which writes in its hook, after every action
  // has been entered), or any action after it, when nothing else in the machine writes it.
  void readsBeforeWritten(const json& actions, const std::vector<const TypeInfo*>& types, const std::vector<Access>& access,
                          size_t j, const std::map<std::string, int>& writers) {
    const TypeInfo& updateType = UpdateTypeAction::Type();
    const TypeInfo& t = *types[j];
    // An action that runs in a hook or on every frame reads again later, so a late write still
    // reaches it.
    if (t.isA(updateType) || isTrue(actions[j], "everyFrame")) return;
    for (const auto& [variable, field] : access[j].reads) {
      // An action that also writes the variable itself, such as a counter adding to its own value,
      // is not reported.
      if (access[j].writes.count(variable)) continue;
      for (size_t i = 0; i < actions.size(); ++i) {
        if (i == j || !types[i] || !access[i].writes.count(variable)) continue;
        const std::string writer = "actions[" + std::to_string(i) + "] (" + types[i]->name + ")";
        if (i < j && types[i]->isA(updateType)) {
          const std::string hook = enumValue(*types[i], actions[i], "updateType", "OnUpdate");
          warnAt(field, "reads \"" + bindingName(variable) + "\" on entering the state, but " + writer +
                            " writes it only in its " + hook + " hook, which comes after every action of the state has been entered: " +
                            "this action reads the value from before. Read it in the next state, or with everyFrame");
          break;
        }
        // A count of 1 means action i is the sole writer. If actions[0] reads score and only
        // actions[1] writes it, this warns; if another state writes score too, the count is 2 and
        // it stays silent, as the value may come from there. at() finds its key, because machine()
        // counted these same actions.
        if (i > j && writers.at(variable) == 1) {
          warnAt(field, "reads \"" + bindingName(variable) + "\" before " + writer +
                            " writes it, and nothing else in the machine writes it: this action reads the value from before. Put it after that action");
          // One warning for each variable read is enough, so the search for writers ends here.
          break;
        }
      }
    }
  }

  // A reference, and machines_ holds pointers into the same document, so the scene must outlive
  // this object and stay unchanged during the walk.
  const json& scene_;
  std::string file_;
  // Place of the element being checked. Each push needs its pop on every way out, or all later
  // warnings would name the wrong place.
  JsonPath path_;
  std::vector<LintWarning> out_;
  std::map<std::string, std::vector<const json*>> machines_;
};

}  // namespace

// A scene that is not an object, or has no "objects", gives an empty list.
std::vector<LintWarning> lintActions(const json& scene, const std::string& file) { return ActionLint(scene, file).run(); }

}  // namespace kestrane
