/*
 * Finds objects that a reflected beam is meant to tell but cannot, in two passes over the scene's
 * object tree. The first gathers the _2D_Reflection components, each with its tag and one combined
 * layer mask, because a beam may stand anywhere, also after the objects it tells. The second walks
 * the tree again with the JSON path in step and holds each object that has a 2D collider against
 * the beams of its tag. JSON of an unexpected shape is passed over rather than reported.
 */
#include "app/beam_lint.h"

#include <cstdint>

#include "platform/content/json_path.h"
#include "platform/content/scene_place.h"

namespace kestrane {

namespace {

using json = nlohmann::json;

const json* componentsOf(const json& o) {
  if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) return nullptr;
  return &o["components"];
}

std::string typeOf(const json& c) { return c.is_object() && c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : ""; }

struct Beam {
  std::string object;  // path of the beam's object
  std::string tag;
  uint32_t mask = 0;  // what its rays meet: reflection_layers | obstacle_layers
};

// A layer written as content writes it (a number or a name); -1 when neither.
int layerOf(const json& v, const std::map<std::string, int>& layers) {
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_string()) {
    auto it = layers.find(v.get<std::string>());
    return it == layers.end() ? -1 : it->second;
  }
  return -1;
}

// An empty mask, the default, meets nothing.
uint32_t maskOf(const json& c, const char* key, const std::map<std::string, int>& layers) {
  if (!c.contains(key)) return 0;
  const json& m = c[key];
  // The object form gives the bits directly: {"mask": 9} is layers 0 and 3, and -1 becomes all 32
  // bits.
  if (m.is_object() && m.contains("mask") && m["mask"].is_number_integer()) return static_cast<uint32_t>(m["mask"].get<int64_t>());
  uint32_t out = 0;
  if (m.is_array())
    for (const json& l : m) {
      const int layer = layerOf(l, layers);
      // An unknown name comes back as -1 and sets no bit; the range test also keeps the shift
      // defined. Layers 0 and 3 give 1 | 8 = 9.
      if (layer >= 0 && layer < 32) out |= 1u << layer;
    }
  return out;
}

std::string layerName(int layer, const std::map<std::string, int>& layers) {
  // The map is ordered by name, so of two names for one number the one that sorts first is shown.
  for (const auto& [name, number] : layers)
    if (number == layer) return "\"" + name + "\" (" + std::to_string(layer) + ")";
  return std::to_string(layer);
}

void collectBeams(const json& objects, const std::string& parent, const std::map<std::string, int>& layers,
                  std::vector<Beam>& beams) {
  if (!objects.is_array()) return;
  for (const json& o : objects) {
    const std::string name = o.is_object() && o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "";
    const std::string path = parent.empty() ? name : parent + "/" + name;
    if (const json* cs = componentsOf(o))
      for (const json& c : *cs)
        if (typeOf(c) == "_2D_Reflection") {
          // A missing or non-string tag counts as "Player".
          const json* t = c.contains("Active_Objects_Tag") ? &c["Active_Objects_Tag"] : nullptr;
          beams.push_back({path, t && t->is_string() ? t->get<std::string>() : "Player",
                           maskOf(c, "reflection_layers", layers) | maskOf(c, "obstacle_layers", layers)});
        }
    if (o.is_object() && o.contains("children")) collectBeams(o["children"], path, layers, beams);
  }
}

struct Checker {
  const json& scene;
  const std::string& file;
  const std::map<std::string, int>& layers;
  const std::vector<Beam>& beams;
  std::vector<LintWarning>& out;
  // Stays in step with the recursion: each push inside it has its pop, or later warnings would
  // name the wrong place.
  JsonPath path;

  void warn(const std::string& text) { out.push_back({file, path.str(), text, scenePlace(scene, path).suffix()}); }

  void objects(const json& list) {
    if (!list.is_array()) return;
    for (size_t i = 0; i < list.size(); ++i) {
      path.push(i);
      object(list[i]);
      path.pop();
    }
  }

  void object(const json& o) {
    const std::string tag = o.is_object() && o.contains("tag") && o["tag"].is_string() ? o["tag"].get<std::string>() : "Untagged";
    bool collider = false, listens = false;
    if (const json* cs = componentsOf(o))
      for (const json& c : *cs) {
        const std::string t = typeOf(c);
        // A suffix test: "Collider2D" is 10 characters, so "BoxCollider2D" (13) is compared from
        // 3, while the bare suffix does not count.
        collider = collider || (t.size() > 10 && t.compare(t.size() - 10, 10, "Collider2D") == 0);
        listens = listens || t == "_2D_Active_Object";
      }
    if (collider) {
      const int layer = o.is_object() && o.contains("layer") ? layerOf(o["layer"], layers) : 0;
      // Set at the first beam with this tag, so the missing listener is reported once however many
      // beams share the tag; the layer is still checked for each of them.
      bool told = false;
      for (const Beam& b : beams) {
        if (b.tag != tag) continue;
        if (!told && !listens)
          warn("tagged \"" + tag + "\", which a beam tells, but has no _2D_Active_Object: the beam counts it as touched and tells nothing");
        told = true;
        // A layer that could not be resolved (-1) is not judged. On layer 5 with mask 9, 9 & 32 is
        // 0 and the warning is given.
        if (layer >= 0 && layer < 32 && !(b.mask & (1u << layer)))
          warn("tagged \"" + tag + "\", which the beam of \"" + b.object + "\" tells, but on layer " + layerName(layer, layers) +
               ", which neither its reflection_layers nor its obstacle_layers hold: its rays never meet this object");
      }
    }
    if (o.is_object() && o.contains("children")) {
      path.push("children");
      objects(o["children"]);
      path.pop();
    }
  }
};

}  // namespace

std::vector<LintWarning> lintBeamTargets(const json& scene, const std::string& file, const std::map<std::string, int>& layers) {
  std::vector<LintWarning> out;
  if (!scene.is_object() || !scene.contains("objects")) return out;
  std::vector<Beam> beams;
  collectBeams(scene["objects"], "", layers, beams);
  if (beams.empty()) return out;
  Checker check{scene, file, layers, beams, out, {}};
  check.path.push("objects");
  check.objects(scene["objects"]);
  return out;
}

}  // namespace kestrane
