/*
 * Walks a scene's object tree twice: the first pass gathers the tags its beams tell, the second
 * warns of objects with such a tag and a 2D collider but no listener. The passes stay apart
 * because a beam may stand later in the file than the objects it tells. Values of an unexpected
 * shape are passed over, not reported.
 */
#include "app/beam_lint.h"

#include <set>

#include "platform/content/json_path.h"

namespace kestrane {

namespace {

using json = nlohmann::json;

// The result points into o and lives no longer than it; null means no component list. The contains
// test comes first because a const json must not be indexed by a missing key.
const json* componentsOf(const json& o) {
  if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) return nullptr;
  return &o["components"];
}

std::string typeOf(const json& c) { return c.is_object() && c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : ""; }

// Every tag a beam of the scene tells ("Player" unless the beam names another).
void collectTags(const json& objects, std::set<std::string>& tags) {
  if (!objects.is_array()) return;
  for (const json& o : objects) {
    if (const json* cs = componentsOf(o))
      for (const json& c : *cs)
        if (typeOf(c) == "_2D_Reflection") {
          const json* t = c.contains("Active_Objects_Tag") ? &c["Active_Objects_Tag"] : nullptr;
          tags.insert(t && t->is_string() ? t->get<std::string>() : "Player");
        }
    if (o.is_object() && o.contains("children")) collectTags(o["children"], tags);
  }
}

void check(const json& objects, const std::set<std::string>& tags, JsonPath& path, const std::string& file,
           std::vector<LintWarning>& out) {
  if (!objects.is_array()) return;
  for (size_t i = 0; i < objects.size(); ++i) {
    const json& o = objects[i];
    // Each push is popped before the next object, so the path for the first child of the object at
    // index 2 is made of objects, 2, children and 0.
    path.push(i);
    const std::string tag = o.is_object() && o.contains("tag") && o["tag"].is_string() ? o["tag"].get<std::string>() : "Untagged";
    bool collider = false, listens = false;
    if (const json* cs = componentsOf(o))
      for (const json& c : *cs) {
        const std::string t = typeOf(c);
        // The suffix alone is not enough: "BoxCollider2D", 13 characters, matches from index 3,
        // while a bare "Collider2D" does not count.
        collider = collider || (t.size() > 10 && t.compare(t.size() - 10, 10, "Collider2D") == 0);
        listens = listens || t == "_2D_Active_Object";
      }
    if (collider && !listens && tags.count(tag))
      out.push_back({file, path.str(),
                     "tagged \"" + tag + "\", which a beam tells, but has no _2D_Active_Object: the beam counts it as touched and tells nothing"});
    if (o.is_object() && o.contains("children")) {
      path.push("children");
      check(o["children"], tags, path, file, out);
      path.pop();
    }
    path.pop();
  }
}

}  // namespace

std::vector<LintWarning> lintBeamTargets(const json& scene, const std::string& file) {
  std::vector<LintWarning> out;
  if (!scene.is_object() || !scene.contains("objects")) return out;
  std::set<std::string> tags;
  collectTags(scene["objects"], tags);
  if (tags.empty()) return out;
  JsonPath path;
  path.push("objects");
  check(scene["objects"], tags, path, file, out);
  return out;
}

}  // namespace kestrane
