/*
 * Walks a scene's JSON and warns of names that lead nowhere: tags the project lacks, transitions
 * on events that nothing sends, and states that are never entered. Tags are judged on the way, but
 * events and states only after the walk, since a sender may come later than the machine waiting
 * for it. A path pushed and popped along with the walk gives each warning its place. Values of an
 * unexpected JSON type are passed over, not reported.
 */
#include "app/scene_lint.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/engine/closest_name.h"
#include "platform/content/json_path.h"
#include "platform/content/scene_place.h"
#include "platform/engine/describe.h"
#include "platform/engine/references.h"
#include "platform/fsm/parameters.h"

namespace kestrane {

namespace {

using json = nlohmann::json;

// Compares the last three letters without regard to case: "tag" and "otherTag" match, "tags" does
// not.
bool endsWithTag(const std::string& field) {
  if (field.size() < 3) return false;
  std::string end = field.substr(field.size() - 3);
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == "tag";
}

std::string list(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// Gives an empty string when no name is close enough, so callers can append the result
// unconditionally.
std::string didYouMean(const std::string& wrong, const std::vector<std::string>& names) {
  std::string near = closestName(wrong, names);
  return near.empty() ? "" : "; did you mean \"" + near + "\"?";
}

// What is kept of a machine until `finish` judges it. The paths are copies, because the walk has
// moved on by then.
struct Machine {
  std::string object;  // object path
  std::string name;
  std::vector<std::string> states;
  std::string start;
  std::set<std::string> targets;  // states some transition leads to
  std::vector<std::pair<std::string, JsonPath>> waits;  // event, JSON path of its transition
  JsonPath path;
};

// Good for a single run: `run` moves the warnings out, and the collected events and machines are
// not reset.
class Lint {
 public:
  Lint(std::string file, const std::vector<std::string>& tags) : file_(std::move(file)), tags_(tags) {}

  std::vector<LintWarning> run(const json& scene) {
    if (!scene.is_object()) return {};
    scene_ = &scene;
    if (!scene.contains("format")) warn(JsonPath(), "no \"format\": write \"format\": 1 so that later formats can read it");
    if (scene.contains("objects") && scene["objects"].is_array()) {
      path_.push("objects");
      objects(scene["objects"], "");
      path_.pop();
    }
    finish();
    return std::move(warnings_);
  }

 private:
  void warn(const JsonPath& path, const std::string& text) {
    warnings_.push_back({file_, path.str(), text, scenePlace(*scene_, path).suffix()});
  }
  // For warnings raised during the walk. `finish` passes stored paths instead, as `path_` is back
  // at the root by then.
  void warnHere(const std::string& text) { warn(path_, text); }

  // Two paths grow side by side: object names joined by "/", such as "Level/Door", and the JSON
  // path made of keys and indices. An object without a string name is skipped together with its
  // children.
  void objects(const json& list, const std::string& parent) {
    for (size_t i = 0; i < list.size(); ++i) {
      const json& o = list[i];
      if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) continue;
      const std::string path = (parent.empty() ? "" : parent + "/") + o["name"].get<std::string>();
      // The `continue` above comes before this push. Leaving the loop body after it without a pop
      // would shift the place of later warnings.
      path_.push(i);
      if (o.contains("components") && o["components"].is_array()) {
        path_.push("components");
        for (size_t c = 0; c < o["components"].size(); ++c) {
          path_.push(c);
          component(o["components"][c], path);
          path_.pop();
        }
        path_.pop();
      }
      if (o.contains("children") && o["children"].is_array()) {
        path_.push("children");
        objects(o["children"], path);
        path_.pop();
      }
      path_.pop();
    }
  }

  void component(const json& c, const std::string& object) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) return;
    const std::string type = c["type"].get<std::string>();
    // A machine's senders sit in the actions nested inside its states, which `fields` would not
    // reach.
    if (type == "Fsm") return machine(c, object);
    if (const TypeInfo* t = TypeRegistry::instance().find(type)) fields(*t, c);
  }

  void machine(const json& c, const std::string& object) {
    Machine m;
    m.object = object;
    m.path = path_;
    if (c.contains("name") && c["name"].is_string()) m.name = c["name"].get<std::string>();
    // The conditional yields a temporary copy, which the reference keeps alive to the end of the
    // function. Missing states read as an empty array.
    const json& states = c.contains("states") && c["states"].is_array() ? c["states"] : json::array();
    for (const json& s : states)
      if (s.is_object() && s.contains("name") && s["name"].is_string()) m.states.push_back(s["name"].get<std::string>());
    // Without a "start" the first named state is taken: for Idle and Open it is Idle.
    m.start = c.contains("start") && c["start"].is_string() ? c["start"].get<std::string>()
                                                           : (m.states.empty() ? "" : m.states.front());
    if (c.contains("globalTransitions") && c["globalTransitions"].is_object()) {
      path_.push("globalTransitions");
      transitions(c["globalTransitions"], m);
      path_.pop();
    }
    path_.push("states");
    // Counts positions in the JSON array, not in `m.states`, which leaves out unnamed entries and
    // would give wrong paths.
    for (size_t i = 0; i < states.size(); ++i) {
      const json& s = states[i];
      if (!s.is_object()) continue;
      path_.push(i);
      if (s.contains("transitions") && s["transitions"].is_object()) {
        path_.push("transitions");
        transitions(s["transitions"], m);
        path_.pop();
      }
      if (s.contains("actions") && s["actions"].is_array()) {
        path_.push("actions");
        for (size_t a = 0; a < s["actions"].size(); ++a) {
          const json& action = s["actions"][a];
          path_.push(a);
          if (action.is_object() && action.contains("type") && action["type"].is_string())
            if (const TypeInfo* t = TypeRegistry::instance().find(action["type"].get<std::string>())) fields(*t, action);
          path_.pop();
        }
        path_.pop();
      }
      path_.pop();
    }
    path_.pop();
    machines_.push_back(std::move(m));
  }

  void transitions(const json& t, Machine& m) {
    for (const auto& [event, to] : t.items()) {
      path_.push(event);
      // Stored while the event's key is still on the path, so that a later warning points at the
      // transition itself.
      m.waits.emplace_back(event, path_);
      if (to.is_string()) m.targets.insert(to.get<std::string>());
      path_.pop();
    }
  }

  // What the fields of one component or action send and which tags they test.
  void fields(const TypeInfo& t, const json& j) {
    for (const auto& [key, value] : j.items()) {
      const FieldInfo* f = t.findField(key);
      if (!f) continue;
      path_.push(key);
      // The codec's address identifies the field's type, so events are recognized whatever the
      // field is called. Only the tag test below goes by the field's name.
      if (f->codec == &CodecFor<FsmEvent>::get()) {
        if (value.is_string()) sent_.insert(value.get<std::string>());
      } else if (f->codec == &CodecFor<std::vector<FsmEvent>>::get()) {
        if (value.is_array())
          for (const json& e : value)
            if (e.is_string()) sent_.insert(e.get<std::string>());
      } else if (f->codec == &CodecFor<EventList>::get()) {
        eventList(value);
      } else if (endsWithTag(key) && value.is_string()) {
        tag(value.get<std::string>());
      }
      path_.pop();
    }
  }

  void eventList(const json& calls) {
    if (!calls.is_array()) return;
    for (size_t i = 0; i < calls.size(); ++i) {
      const json& c = calls[i];
      if (!c.is_object() || !c.contains("event") || !c["event"].is_string()) continue;
      path_.push(i);
      sent_.insert(c["event"].get<std::string>());
      path_.pop();
    }
  }

  void tag(const std::string& t) {
    // An empty tag is accepted without a warning.
    if (t.empty() || std::find(tags_.begin(), tags_.end(), t) != tags_.end()) return;
    warnHere("\"" + t + "\" is no tag of project.json, so no object can carry it (tags: " + list(tags_) + ")" +
             didYouMean(t, tags_));
  }

  void finish() {
    // Coming from a set, the names are sorted and free of duplicates, so suggestions do not depend
    // on the order of the scene.
    std::vector<std::string> sent(sent_.begin(), sent_.end());
    for (const Machine& m : machines_) {
      // An event counts as sent if any collected field in the scene names it, not just one in the
      // same machine. The Finished event is exempt and needs no such field.
      for (const auto& [event, path] : m.waits)
        if (event != FsmEvent::Finished().name() && !sent_.count(event))
          warn(path, "nothing in the scene sends \"" + event + "\", so this transition is never taken" +
                         didYouMean(event, sent));
      // With states Idle, Open and Shut, start Idle and a single transition to Open, only Shut is
      // reported. A transition counts wherever it starts, even in the target state itself.
      for (const std::string& s : m.states)
        if (s != m.start && !m.targets.count(s))
          warn(m.path, "state \"" + s + "\" is never entered: it is not the start and no transition leads to it");
    }
  }

  std::string file_;
  const json* scene_ = nullptr;
  const std::vector<std::string>& tags_;
  JsonPath path_;
  std::vector<LintWarning> warnings_;
  std::vector<Machine> machines_;
  std::set<std::string> sent_;
};

}  // namespace

// The Lint object refers to `scene` and `tags` without copying them, which holds because it lives
// only within this expression.
std::vector<LintWarning> lintScene(const json& scene, const std::string& file, const std::vector<std::string>& tags) {
  return Lint(file, tags).run(scene);
}

}  // namespace kestrane
