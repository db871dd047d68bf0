/*
 * Builds both schemas as JSON values: the project's is written out by hand, while the scene's
 * takes its components and actions from the type registry. There, types become definitions, their
 * fields become properties, and the text of a field's kind is translated piece by piece into a
 * schema. The parts of a scene refer to each other through $defs, which lets objects nest in
 * objects and must be filled before the final document copies it in.
 */
#include "app/content_schema.h"

#include "platform/engine/describe.h"

namespace kestrane {

namespace {

using ojson = nlohmann::ordered_json;

constexpr const char* kDraft = "https://json-schema.org/draft/2020-12/schema";

// An array of exactly n numbers. In these nested braces the JSON library makes an object of a list
// whose elements are all pairs starting with a string, and an array of other lists, so one brace
// more or less changes the result.
ojson numbers(size_t n) {
  return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}};
}

ojson stringList() { return {{"type", "array"}, {"items", {{"type", "string"}}}}; }

// The plain kinds as content writes them; kinds the schema cannot spell out accept any value and
// say what they are (the loader checks them).
ojson schemaForKind(const std::string& kind) {
  if (kind == "bool") return {{"type", "boolean"}};
  if (kind == "int") return {{"type", "integer"}};
  if (kind == "float") return {{"type", "number"}};
  if (kind == "string") return {{"type", "string"}};
  if (kind == "vector2") return numbers(2);
  if (kind == "vector3") return numbers(3);
  if (kind == "quaternion" || kind == "color" || kind == "colour") return numbers(4);
  if (kind == "gameObject" || kind == "object reference") return {{"type", {"string", "null"}}};
  const std::string list = "list of ";
  // Tested before the variable suffix, so "list of float variable" is an array whose items are
  // each a number, a binding or null.
  if (kind.starts_with(list)) return {{"type", "array"}, {"items", schemaForKind(kind.substr(list.size()))}};
  const std::string variable = " variable";
  // The suffix is 9 characters: "float variable" (14) leaves "float", whose schema is the
  // constant's. A bare " variable" would leave nothing and falls through.
  if (kind.size() > variable.size() && kind.ends_with(variable)) {
    ojson constant = schemaForKind(kind.substr(0, kind.size() - variable.size()));
    return {{"anyOf", {constant, {{"$ref", "#/$defs/variableBinding"}}, {{"type", "null"}}}}};
  }
  return {{"description", kind}};
}

// The field's own doc is what an editor shows on hover, followed by its kind.
ojson schemaForField(const FieldInfo& f) {
  const std::string kind = f.codec->kind();
  const std::string description = f.doc.empty() ? kind : f.doc + " (" + kind + ")";
  // An enumeration may be written by name or by index; three names allow 0 to 2. The test for an
  // empty list also keeps size() - 1 from wrapping round.
  if (auto names = f.codec->enumNames(); !names.empty())
    return {{"anyOf", {{{"enum", names}}, {{"type", "integer"}, {"minimum", 0}, {"maximum", names.size() - 1}}}},
            {"description", description}};
  ojson s = schemaForKind(kind);
  // Replaces the bare kind that the fallback in schemaForKind puts here.
  s["description"] = description;
  return s;
}

// One described type: "type" names it, every other key is one of its fields.
ojson typeSchema(const TypeInfo& t) {
  ojson props;
  props["type"] = {{"const", t.name}};
  // Read-only fields are left out, so where additional keys are refused an editor marks them as
  // unknown.
  for (const FieldInfo* f : t.allFields())
    if (!(f->flags & kFieldReadOnly)) props[f->name] = schemaForField(*f);
  ojson s = {{"type", "object"}, {"properties", props}, {"required", {"type"}}};
  if (!t.summary.empty()) s["description"] = t.runs.empty() ? t.summary : t.summary + " Runs: " + t.runs;
  // A type that reads some keys itself (the machine) lists them in its own definition.
  if (!t.custom.load) s["additionalProperties"] = false;
  return s;
}

// Chooses the definition by "type", so that an editor offers the fields of the type written.
ojson byType(TypeCategory category, ojson& defs, const ojson& extra = ojson::array()) {
  ojson names = ojson::array(), cases = ojson::array();
  for (const TypeInfo* t : TypeRegistry::instance().all()) {
    // Hidden types and those that cannot be created are neither offered in the enum nor given a
    // case.
    if (t->hidden || t->category != category || !t->create) continue;
    names.push_back(t->name);
    const std::string def = (category == TypeCategory::Action ? "action." : "component.") + t->name;
    // A definition already there is kept; that is how the hand-written component.Fsm survives this
    // loop.
    if (!defs.contains(def)) defs[def] = typeSchema(*t);
    // A case applies its definition only when the type matches; the others pass. Without a type
    // every condition would hold, and required reports the missing key.
    cases.push_back({{"if", {{"properties", {{"type", {{"const", t->name}}}}}}}, {"then", {{"$ref", "#/$defs/" + def}}}});
  }
  for (const auto& e : extra) cases.push_back(e);
  return {{"type", "object"},
          {"required", {"type"}},
          {"properties", {{"type", {{"enum", names}}}}},
          {"allOf", cases}};
}

ojson machineSchema() {
  // Exactly one key, which names the variable's type, as in {"float": 1.5}; the value itself is
  // not constrained.
  ojson variableValue = {{"type", "object"}, {"minProperties", 1}, {"maxProperties", 1},
                         {"propertyNames", {{"enum", {"float", "int", "bool", "string", "vector2", "vector3",
                                                      "color", "gameObject", "curve"}}}}};
  ojson state = {{"type", "object"},
                 {"required", {"name"}},
                 {"properties",
                  {{"name", {{"type", "string"}}},
                   {"actions", {{"type", "array"}, {"items", {{"$ref", "#/$defs/action"}}}}},
                   {"transitions", {{"type", "object"}, {"additionalProperties", {{"type", "string"}}}}}}},
                 {"additionalProperties", false}};
  // Other keys on the machine stay open here, unlike in a state, which refuses them.
  return {{"type", "object"},
          {"properties",
           {{"type", {{"const", "Fsm"}}},
            {"name", {{"type", "string"}}},
            {"variables", {{"type", "object"}, {"additionalProperties", variableValue}}},
            {"start", {{"type", "string"}}},
            {"states", {{"type", "array"}, {"items", state}}},
            {"globalTransitions", {{"type", "object"}, {"additionalProperties", {{"type", "string"}}}}}}}};
}

}  // namespace

ojson sceneSchema() {
  ojson defs;
  // Exactly one of the two keys: {"var": "speed"} passes, an empty object or both together do not.
  defs["variableBinding"] = {{"type", "object"},
                             {"minProperties", 1},
                             {"maxProperties", 1},
                             {"properties", {{"var", {{"type", "string"}}}, {"global", {{"type", "string"}}}}},
                             {"additionalProperties", false}};
  // Must come before byType, which would otherwise build this definition from a registered Fsm's
  // fields.
  defs["component.Fsm"] = machineSchema();
  defs["component"] = byType(TypeCategory::Component, defs);
  defs["action"] = byType(TypeCategory::Action, defs);
  // Children refer back to this definition, so any depth is covered. A name may not hold "/",
  // which separates names in object paths, and a layer number is limited to the 32 bits of a mask.
  defs["object"] = {
      {"type", "object"},
      {"required", {"name"}},
      {"properties",
       {{"name", {{"type", "string"}, {"minLength", 1}, {"pattern", "^[^/]*$"}}},
        {"tag", {{"type", "string"}}},
        {"layer", {{"anyOf", {{{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}, {{"type", "string"}}}}}},
        {"active", {{"type", "boolean"}}},
        {"transform",
         {{"type", "object"},
          {"properties",
           {{"position", numbers(3)}, {"rotation", numbers(3)}, {"quaternion", numbers(4)}, {"scale", numbers(3)}}},
          {"additionalProperties", false}}},
        {"components", {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}}},
        {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
      {"additionalProperties", false}};
  return {{"$schema", kDraft},
          {"$id", "kestrane:scene"},
          {"title", "Kestrane scene file (scenes/<Name>.json)"},
          {"type", "object"},
          {"properties",
           {{"format", {{"const", 1}}},
            {"name", {{"type", "string"}}},
            {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
          {"additionalProperties", false},
          {"$defs", defs}};
}

ojson projectSchema() {
  ojson number = {{"type", "number"}};
  // Unknown keys at the top level are accepted here, unlike in a scene; within the file only the
  // summary entries refuse them.
  return {{"$schema", kDraft},
          {"$id", "kestrane:project"},
          {"title", "Kestrane project.json"},
          {"type", "object"},
          {"properties",
           {{"format", {{"const", 1}}},
            {"firstScene", {{"type", "string"}}},
            {"tags", stringList()},
            {"layers", {{"type", "object"}, {"additionalProperties", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}}},
            {"sortingLayers", stringList()},
            {"time", {{"type", "object"}, {"properties", {{"fixedDeltaTime", number}, {"maximumDeltaTime", number}}}}},
            {"physics2d",
             {{"type", "object"},
              {"properties",
               {{"gravity", numbers(2)},
                {"queriesHitTriggers", {{"type", "boolean"}}},
                {"queriesStartInColliders", {{"type", "boolean"}}}}}}},
            {"screen",
             {{"type", "object"},
              {"properties", {{"width", {{"type", "integer"}, {"minimum", 1}}}, {"height", {{"type", "integer"}, {"minimum", 1}}}}}}},
            {"globals", {{"type", "object"}}},
            {"summary",
             {{"type", "array"},
              {"items",
               {{"type", "object"},
                {"required", {"variable"}},
                {"properties", {{"variable", {{"type", "string"}, {"minLength", 1}}}, {"label", {{"type", "string"}}}}},
                {"additionalProperties", false}}}}},
            {"services", {{"type", "object"}}}}}};
}

}  // namespace kestrane
