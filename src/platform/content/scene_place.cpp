/*
 * Turns a JSON path into the designer's names by walking the scene document step by step. A key
 * step descends into a member and is remembered, so that the index step after it can tell whether
 * it entered an object, a component, a state or an action. Names gathered before the walk stops
 * are kept, and suffix() joins the non-empty ones into the tail of a message.
 */
#include "platform/content/scene_place.h"

namespace kestrane {

namespace {

std::string stringAt(const nlohmann::json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

}  // namespace

std::string ScenePlace::suffix() const {
  std::string out;
  auto add = [&](const char* what, const std::string& name, bool quoted) {
    if (name.empty()) return;
    out += (out.empty() ? " (" : ", ") + std::string(what) + " " + (quoted ? "\"" + name + "\"" : name);
  };
  add("object", object, true);
  add("machine", machine, true);
  add("state", state, true);
  add("action", action, false);
  return out.empty() ? out : out + ")";
}

ScenePlace scenePlace(const nlohmann::json& scene, const JsonPath& path) {
  ScenePlace place;
  const nlohmann::json* at = &scene;
  std::string key;  // the key of the array the next index steps into
  for (const JsonPath::Step& step : path.steps()) {
    if (const size_t* i = std::get_if<size_t>(&step)) {
      if (!at->is_array() || *i >= at->size()) break;
      at = &(*at)[*i];
      if (key == "objects" || key == "children") {
        const std::string name = stringAt(*at, "name");
        place.object = place.object.empty() ? name : place.object + "/" + name;
        // A child object is outside its parent's machine, so names found further up must not carry
        // over.
        place.machine = place.state = place.action = "";
      } else if (key == "components" && stringAt(*at, "type") == "Fsm") {
        place.machine = stringAt(*at, "name");
        // The placeholder keeps machine non-empty, which the states branch needs before it records
        // a state.
        if (place.machine.empty()) place.machine = "(unnamed)";
      } else if (key == "states" && !place.machine.empty()) {
        place.state = stringAt(*at, "name");
      } else if (key == "actions" && !place.state.empty()) {
        place.action = stringAt(*at, "type");
      }
      key.clear();
      continue;
    }
    key = std::get<std::string>(step);
    if (!at->is_object() || !at->contains(key)) break;
    at = &(*at)[key];
  }
  return place;
}

}  // namespace kestrane
