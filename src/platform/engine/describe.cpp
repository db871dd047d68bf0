/*
 * Puts the class descriptions to work: finding fields and operations along a chain of base types,
 * listing registered types, and moving field values between objects and JSON. Loading runs from
 * loadDescribed through each field's codec to the read helpers, which reject bad values by
 * throwing through LoadContext::fail. Dumping goes the other way, from TypeInfo::dump through the
 * same codecs to the dump helpers. The macro at the end ties those helpers to the plain field
 * types. The registry holds pointers to descriptions, so a type must be added before a lookup by
 * name can find it.
 */
#include "platform/engine/describe.h"

#include "platform/engine/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/closest_name.h"
#include "platform/engine/math.h"

namespace kestrane {

// The pointers lead into the fields vectors of this type and its bases, so they hold only while
// those descriptions live and their vectors do not grow.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const FieldInfo*> out;
  if (base) out = base->allFields();
  for (const FieldInfo& f : fields) out.push_back(&f);
  return out;
}

// Searches this type before its bases, so a field redeclared under a base's name hides the base's
// one here, although allFields still lists both.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return base ? base->findField(n) : nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
  for (const MethodInfo& m : methods)
    if (m.name == n) return &m;
  return base ? base->findMethod(n) : nullptr;
}

// Leaves out read-only fields, so the names that loadDescribed suggests for an unknown key are not
// ones it would refuse.
std::vector<std::string> TypeInfo::fieldNames() const {
  std::vector<std::string> out;
  for (const FieldInfo* f : allFields())
    if (!(f->flags & kFieldReadOnly)) out.push_back(f->name);
  return out;
}

std::vector<std::string> TypeInfo::methodNames() const {
  std::vector<std::string> out = base ? base->methodNames() : std::vector<std::string>{};
  for (const MethodInfo& m : methods) out.push_back(m.name);
  return out;
}

const FieldInfo* TypeInfo::findRole(std::string_view n, int* depth) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& r : t->roles)
      if (r.name == n) {
        if (depth) {
          *depth = 0;
          // Counts the bases below the declaring type, not the steps taken to reach it: with C
          // derived from B and B from A, a role found in B gives 1, whichever of B or C was asked.
          for (const TypeInfo* b = t->base; b; b = b->base) ++*depth;
        }
        return &r;
      }
  return nullptr;
}

// Compares addresses, not names. This works because each class has a single static TypeInfo,
// returned by its Type().
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

bool TypeInfo::invoke(Describable* d, std::string_view method) const {
  const MethodInfo* m = findMethod(method);
  if (!m || !m->args.empty()) return false;
  // The null argument array is never indexed, because operations with arguments were turned away
  // above; the null result makes the call drop any return value.
  m->call(d, nullptr, nullptr);
  return true;
}

const char* valueKindName(ValueKind k) {
  switch (k) {
    case ValueKind::Void: return "void";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::String: return "string";
    case ValueKind::Vector2: return "vector2";
    case ValueKind::Vector3: return "vector3";
    case ValueKind::Color: return "color";
    case ValueKind::GameObject: return "gameObject";
    case ValueKind::Other: return "other";
  }
  // Reached only by a value outside the enumeration. Having no default case lets compilers warn
  // when a new kind is left out of the switch.
  return "?";
}

std::string MethodInfo::signature() const {
  std::string out = name + "(";
  for (size_t i = 0; i < args.size(); ++i) out += std::string(i ? ", " : "") + valueKindName(args[i]);
  out += ")";
  if (result != ValueKind::Void) out += " -> " + resultName;
  return out;
}

json TypeInfo::dump(const Describable* d) const {
  json out = json::object();
  out["type"] = name;
  // Bases come first, so when two fields share a name the derived type's value is the one that
  // stays.
  for (const FieldInfo* f : allFields()) out[f->name] = f->codec->dump(f->addressOf(d));
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->custom.dump) {
      // Runs after the plain fields, so it can add to or replace what they wrote. Only the nearest
      // custom dump in the chain runs; one that needs a base's must call it itself.
      t->custom.dump(d, out);
      break;
    }
  return out;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

void TypeRegistry::add(const TypeInfo& t) {
  // The first type of a name wins and later ones are ignored. The address is kept, so the
  // description must outlive the registry's use of it.
  if (!find(t.name)) types_.push_back(&t);
}

bool TypeRegistry::isGameType(const TypeInfo& t) const {
  // Until beginGameTypes is called, gameFrom_ is SIZE_MAX, the loop never runs and no type counts
  // as the game's.
  for (size_t i = gameFrom_; i < types_.size(); ++i)
    if (types_[i] == &t) return true;
  return false;
}

std::vector<std::string> TypeRegistry::placeableNames(TypeCategory category) const {
  std::vector<std::string> out;
  // TypeBuilder leaves create empty for abstract classes, which keeps pure bases out of the list.
  for (const TypeInfo* t : types_)
    if (t->category == category && t->create && !t->hidden) out.push_back(t->name);
  return out;
}

TypeRegistry::ResourceLoader TypeRegistry::resourceLoader(std::string_view kind) const {
  for (const auto& r : resources_)
    if (r.name == kind) return r.f;
  return nullptr;
}

TypeRegistry::ProjectSectionReader TypeRegistry::projectSection(std::string_view key) const {
  for (const auto& r : sections_)
    if (r.name == key) return r.f;
  return nullptr;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const TypeInfo* t : types_)
    if (t->name == name) return t;
  return nullptr;
}

void loadDescribed(Describable* d, const TypeInfo& t, const json& j, LoadContext& ctx,
                   const std::vector<std::string>& reserved) {
  if (!j.is_object()) ctx.fail("an object with the fields of " + t.name);
  std::vector<std::string> consumed;
  for (const TypeInfo* ti = &t; ti; ti = ti->base)
    if (ti->custom.load) {
      // What the type reads itself decides which keys are left: past an error there, the
      // fields are not read at all.
      if (!ctx.attempt([&] { consumed = ti->custom.load(d, j, ctx); })) return;
      break;
    }
  auto listed = [](const std::vector<std::string>& keys, const std::string& k) {
    for (const std::string& r : keys)
      if (r == k) return true;
    return false;
  };
  bool clean = true;
  // The first pass only checks keys and writes no field. Inside attempt, a loader that gathers
  // errors records each bad key and goes on to the next.
  for (auto& item : j.items()) {
    const std::string& key = item.key();
    if (listed(reserved, key) || listed(consumed, key)) continue;
    clean &= ctx.attempt([&] {
      PathStep step(ctx, key);
      const FieldInfo* f = t.findField(key);
      if (!f) {
        std::vector<std::string> known = t.fieldNames();
        ctx.fail("a field of " + t.name + " (unknown field \"" + key + "\"; known: " + nameList(known, SIZE_MAX) + ")" +
                 didYouMean(key, known));
      }
      if (f->flags & kFieldReadOnly) ctx.fail("no value: \"" + key + "\" of " + t.name + " is working state");
    });
  }
  // The second pass follows the description rather than the JSON, whose objects nlohmann sorts by
  // key by default; fields that rely on earlier ones need this order.
  for (const FieldInfo* f : t.allFields()) {
    auto it = j.find(f->name);
    if (it == j.end() || (f->flags & kFieldReadOnly) || listed(reserved, f->name) || listed(consumed, f->name)) continue;
    clean &= ctx.attempt([&] {
      PathStep step(ctx, f->name);
      f->codec->load(*it, f->address(d), ctx);
    });
  }
  // The checks across fields would only repeat a broken field's error in other words.
  if (clean) d->checkLoaded(ctx);
}

// ---- plain kinds ----------------------------------------------------------------------

float readFloat(const json& j, LoadContext& c) {
  if (!j.is_number()) c.fail("a number");
  double d = j.get<double>();
  // The range is tested on the double, since casting a value beyond float's range is undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) c.fail("a number within single precision");
  return static_cast<float>(d);
}

int readInt(const json& j, LoadContext& c) {
  if (!j.is_number_integer()) c.fail("an integer");
  int64_t v = j.get<int64_t>();
  // nlohmann stores non-negative integers it parses as unsigned, so 5 enters this branch and
  // passes the inner test, while 3000000000 fails there. Testing v alone would not do:
  // 18446744073709551615 read as int64_t becomes -1, which looks in range.
  if (j.is_number_unsigned() || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    if (!(j.is_number_unsigned() && j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())))
      c.fail("a 32-bit integer");
  }
  return static_cast<int>(v);
}

bool readBool(const json& j, LoadContext& c) {
  if (!j.is_boolean()) c.fail("true or false");
  return j.get<bool>();
}

std::string readString(const json& j, LoadContext& c) {
  if (!j.is_string()) c.fail("a string");
  return j.get<std::string>();
}

// May leave `out` partly filled when it fails, so callers pass a local array and build their value
// only after it returns.
static void readFloats(const json& j, LoadContext& c, float* out, size_t n, const char* what) {
  if (!j.is_array() || j.size() != n) c.fail(what);
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) c.fail(what);
    double d = j[i].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      c.fail(std::string(what) + " within single precision");
    out[i] = static_cast<float>(d);
  }
}

Vector2 readVector2(const json& j, LoadContext& c) {
  float f[2];
  readFloats(j, c, f, 2, "an array of 2 numbers [x, y]");
  return {f[0], f[1]};
}
Vector3 readVector3(const json& j, LoadContext& c) {
  float f[3];
  readFloats(j, c, f, 3, "an array of 3 numbers [x, y, z]");
  return {f[0], f[1], f[2]};
}
Quaternion readQuaternion(const json& j, LoadContext& c) {
  float f[4];
  readFloats(j, c, f, 4, "an array of 4 numbers [x, y, z, w]");
  // The stored value is the result of normalized(), so a later dump may show other numbers than
  // the content gave.
  return Quaternion{f[0], f[1], f[2], f[3]}.normalized();
}
Color readColor(const json& j, LoadContext& c) {
  float f[4];
  readFloats(j, c, f, 4, "an array of 4 numbers [r, g, b, a]");
  return {f[0], f[1], f[2], f[3]};
}

json dumpFloat(float f) {
  // JSON has no infinities: they are written as the strings the dump's readers know.
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // Shortest text that reads back as the same single-precision float.
  double d = std::strtod(shortestFloatText(f).c_str(), nullptr);
  // Whole values become JSON integers, so 3.0f is written as 3, which readFloat accepts back. The
  // bound keeps the cast well within int64_t; 1e20f stays a double.
  if (d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<int64_t>(d);
  return d;
}
json dumpVector2(const Vector2& v) { return json::array({dumpFloat(v.x), dumpFloat(v.y)}); }
json dumpVector3(const Vector3& v) { return json::array({dumpFloat(v.x), dumpFloat(v.y), dumpFloat(v.z)}); }
json dumpQuaternion(const Quaternion& q) {
  return json::array({dumpFloat(q.x), dumpFloat(q.y), dumpFloat(q.z), dumpFloat(q.w)});
}
json dumpColor(const Color& c) { return json::array({dumpFloat(c.r), dumpFloat(c.g), dumpFloat(c.b), dumpFloat(c.a)}); }

// Defines CodecFor<T>::get() around one static codec, built on first use. loadExpr may use `j` and
// `ctx`, and dumpExpr may use `v`. The lambdas must capture nothing, as SimpleCodec stores plain
// function pointers. When loadExpr throws, the assignment does not happen and the field keeps its
// old value.
#define KESTRANE_SIMPLE_CODEC(T, kindName, loadExpr, dumpExpr)                                   \
  const FieldCodec& CodecFor<T>::get() {                                                          \
    static const SimpleCodec<T> c(                                                                \
        kindName, [](const json& j, T& v, LoadContext& ctx) { v = loadExpr; },                    \
        [](const T& v) -> json { return dumpExpr; });                                             \
    return c;                                                                                     \
  }

KESTRANE_SIMPLE_CODEC(bool, "bool", readBool(j, ctx), v)
KESTRANE_SIMPLE_CODEC(int, "int", readInt(j, ctx), v)
KESTRANE_SIMPLE_CODEC(float, "float", readFloat(j, ctx), dumpFloat(v))
KESTRANE_SIMPLE_CODEC(std::string, "string", readString(j, ctx), v)
KESTRANE_SIMPLE_CODEC(Vector2, "vector2", readVector2(j, ctx), dumpVector2(v))
KESTRANE_SIMPLE_CODEC(Vector3, "vector3", readVector3(j, ctx), dumpVector3(v))
KESTRANE_SIMPLE_CODEC(Quaternion, "quaternion", readQuaternion(j, ctx), dumpQuaternion(v))
KESTRANE_SIMPLE_CODEC(Color, "colour", readColor(j, ctx), dumpColor(v))

}  // namespace kestrane
