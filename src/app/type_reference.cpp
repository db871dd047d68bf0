#include "app/type_reference.h"

#include <memory>
#include <sstream>

#include "platform/engine/describe.h"
#include "platform/fsm/action.h"

namespace kestrane {

namespace {

using ojson = nlohmann::ordered_json;

// A newly placed instance: what a field left out of the content holds (actions after Reset).
std::unique_ptr<Describable> freshInstance(const TypeInfo& t) {
  if (!t.create) return nullptr;
  std::unique_ptr<Describable> d = t.create();
  if (t.category == TypeCategory::Action) static_cast<FsmStateAction*>(d.get())->Reset();
  return d;
}

ojson typeEntry(const TypeInfo& t) {
  ojson e;
  e["name"] = t.name;
  e["category"] = t.category == TypeCategory::Action ? "action" : "component";
  e["origin"] = TypeRegistry::instance().isGameType(t) ? "game" : "runtime";
  e["summary"] = t.summary;
  if (t.category == TypeCategory::Action) e["runs"] = t.runs;
  e["base"] = t.base ? ojson(t.base->name) : ojson(nullptr);
  const std::unique_ptr<Describable> fresh = freshInstance(t);
  ojson fields = ojson::array();
  for (const FieldInfo* f : t.allFields()) {
    ojson field;
    field["name"] = f->name;
    field["kind"] = f->codec->kind();
    field["default"] = fresh ? ojson(f->codec->dump(f->addressOf(fresh.get()))) : ojson(nullptr);
    field["readOnly"] = (f->flags & kFieldReadOnly) != 0;
    field["written"] = (f->flags & kFieldWritten) != 0;
    field["ignored"] = (f->flags & kFieldIgnored) != 0;
    field["doc"] = f->doc;
    if (auto names = f->codec->enumNames(); !names.empty()) field["enum"] = names;
    fields.push_back(std::move(field));
  }
  e["fields"] = std::move(fields);
  ojson ops = ojson::array();
  for (const TypeInfo* k = &t; k; k = k->base)
    for (const MethodInfo& m : k->methods) ops.push_back({{"signature", m.signature()}, {"doc", m.doc}});
  e["operations"] = std::move(ops);
  return e;
}

std::string cell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += "\\|";
    else if (c == '\n') out += ' ';
    else out += c;
  }
  return out;
}

void section(std::ostream& md, const ojson& types, const char* title, const char* category, const char* origin) {
  md << "## " << title << "\n\n";
  for (const ojson& t : types) {
    if (t["category"] != category || t["origin"] != origin) continue;
    md << "### `" << t["name"].get<std::string>() << "`\n\n" << t["summary"].get<std::string>() << "\n\n";
    if (t.contains("runs")) md << "Runs: " << t["runs"].get<std::string>() << "\n\n";
    if (!t["fields"].empty()) {
      md << "| Field | Kind | Default | Meaning |\n|---|---|---|---|\n";
      for (const ojson& f : t["fields"]) {
        std::string kind = f["kind"].get<std::string>();
        if (f.contains("enum")) {
          kind += ":";
          for (const auto& n : f["enum"]) kind += " `" + n.get<std::string>() + "`";
        }
        if (f["readOnly"].get<bool>()) kind += " (read-only)";
        if (f["written"].get<bool>()) kind += " (written)";
        if (f["ignored"].get<bool>()) kind += " (read by no step)";
        md << "| `" << f["name"].get<std::string>() << "` | " << cell(kind) << " | `"
           << cell(f["default"].dump()) << "` | " << cell(f["doc"].get<std::string>()) << " |\n";
      }
      md << "\n";
    }
    if (!t["operations"].empty()) {
      md << "Operations:\n\n";
      for (const auto& op : t["operations"])
        md << "- `" << op["signature"].get<std::string>() << "`: " << op["doc"].get<std::string>() << "\n";
      md << "\n";
    }
  }
}

}  // namespace

ojson typeReferenceJson() {
  ojson all = ojson::array();
  for (const TypeInfo* t : TypeRegistry::instance().all())
    if (!t->hidden) all.push_back(typeEntry(*t));
  return all;
}

std::string typeReferenceMarkdown() {
  const ojson types = typeReferenceJson();
  std::ostringstream md;
  md << "# Kestrane reference\n\n"
        "Every component and action that content can place, with each field's name, kind, the value\n"
        "it has when the content leaves it out and what it means, and the operations that buttons,\n"
        "event lists and `CallMethod` can call. Each action says when its work runs (on entering its\n"
        "state, every frame, every physics step, after the frame, on a contact) and what it writes;\n"
        "a field marked (written) is a variable the action stores a result in, one marked (read by no\n"
        "step) is accepted and does nothing (check warns when content sets it). Made by `kestrane\n"
        "types --format markdown` from the types' own descriptions: do not edit it by hand. How each\n"
        "kind is written is in content-format.md.\n\n";
  section(md, types, "Game components", "component", "game");
  section(md, types, "Game actions", "action", "game");
  section(md, types, "Runtime components", "component", "runtime");
  section(md, types, "Standard actions", "action", "runtime");
  return md.str();
}

}  // namespace kestrane
