/*
 * Turns the engine's current state into JSON text for reading and comparing. dumpWorld() collects
 * the frame, scene, objects, global variables and log in an ordered value, so keys keep the order
 * they are set in. worldDumpText() formats that with writePretty(), and writeWorldDump() puts the
 * text in a file.
 */
#include "app/world_dump.h"

#include <fstream>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/fsm/variables.h"

namespace kestrane {

namespace {

using ojson = nlohmann::ordered_json;

// "type" first, then the fields in declaration order (bases first), then what the type dumps
// itself (a machine's name, active state, variables and states).
ojson dumpComponent(const Component& c) {
  const TypeInfo& t = c.type();
  json all = t.dump(&c);
  ojson out;
  out["type"] = t.name;
  // Described fields are copied first to fix their order; one that the type's dump left out is
  // skipped.
  for (const FieldInfo* f : t.allFields())
    if (auto it = all.find(f->name); it != all.end()) out[f->name] = ojson(*it);
  // Adds the keys not yet present. The test also keeps a dumped key called "type" from replacing
  // the type's name.
  for (auto& [key, value] : all.items())
    if (!out.contains(key)) out[key] = ojson(value);
  return out;
}

void dumpObject(const GameObject& o, ojson& list) {
  // A dead object ends the descent, so its children are left out with it.
  if (!o.alive()) return;
  const Transform& tr = o.transform();
  ojson j;
  j["path"] = o.path();
  j["active"] = o.activeSelf();
  j["tag"] = o.tag;
  j["layer"] = o.layer;
  j["position"] = ojson(dumpVector3(tr.position()));
  j["localPosition"] = ojson(dumpVector3(tr.localPosition()));
  j["rotation"] = ojson(dumpQuaternion(tr.rotation()));
  j["localRotation"] = ojson(dumpQuaternion(tr.localRotation()));
  j["localScale"] = ojson(dumpVector3(tr.localScale()));
  ojson components = ojson::array();
  for (const auto& c : o.components())
    if (c->alive()) components.push_back(dumpComponent(*c));
  j["components"] = std::move(components);
  list.push_back(std::move(j));
  // Children go into the same flat list right after their parent, depth first: A with children B
  // and C, and D under B, gives A, B, D, C. Nesting shows only in "path".
  for (const GameObject* child : o.children()) dumpObject(*child, list);
}

// Indented like the usual pretty form, except that arrays of plain values (vectors, colours)
// stay on one line: a dump is read by people as much as by tools.
void writePretty(const ojson& j, std::string& out, int indent) {
  // The replace handler puts a substitute character in place of invalid UTF-8, where the default
  // would throw and lose the whole dump.
  auto text = [](const ojson& v) { return v.dump(-1, ' ', false, ojson::error_handler_t::replace); };
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto& [key, value] : j.items()) {
      out += (first ? "" : ",\n") + pad + text(ojson(key)) + ": ";
      writePretty(value, out, indent + 2);
      first = false;
    }
    out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "}";
  } else if (j.is_array()) {
    // An array stays on one line if no element is an object or array: [0, 1.5, 0] does, while a
    // list of such vectors gets a line for each. An empty array also counts as flat and becomes
    // "[]".
    bool flat = true;
    for (const ojson& e : j) flat = flat && !e.is_structured();
    if (flat) {
      out += "[";
      for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + text(j[i]);
      out += "]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += (i ? ",\n" : "") + pad;
      writePretty(j[i], out, indent + 2);
    }
    out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "]";
  } else {
    out += text(j);
  }
}

}  // namespace

std::string worldDumpText() {
  std::string out;
  writePretty(dumpWorld(), out, 0);
  return out + "\n";
}

ojson dumpWorld() {
  Engine& e = engine();
  ojson out;
  out["frame"] = e.time.frameCount;
  out["time"] = ojson(dumpFloat(static_cast<float>(e.time.time)));
  out["scene"] = e.scenes.activeScene();
  // Roots in creation order, each followed by its descendants in sibling order.
  ojson objects = ojson::array();
  // Only roots start a descent; a child is reached through its parent and would otherwise be
  // listed twice.
  for (const GameObject* o : e.objects())
    if (!o->parent()) dumpObject(*o, objects);
  out["objects"] = std::move(objects);
  out["globals"] = ojson(dumpGlobalVariables());
  ojson log = ojson::array();
  for (const LogEntry& entry : e.log.entries())
    log.push_back(ojson{{"frame", entry.frame}, {"level", logLevelName(entry.level)}, {"text", entry.text}});
  out["log"] = std::move(log);
  return out;
}

void writeWorldDump(const std::string& file) {
  // Opening empties an existing file before the dump is built. Binary mode keeps the line ends as
  // plain '\n' on any platform.
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write the dump to " + file);
  f << worldDumpText();
  if (!f) throw std::runtime_error("cannot write the dump to " + file);
}

}  // namespace kestrane
