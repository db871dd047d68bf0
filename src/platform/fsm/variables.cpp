/*
 * Keeps named, typed values in two places: a variable's header, with its name and kind, sits in
 * blocks owned by its set, while the value sits in the machines' arena, so clearing a set has to
 * give back both. Content enters through load(), which turns the kind's key into a C++ type and
 * adds a variable of it; find() then searches by name. The globals are a set like a machine's,
 * reached through globalVariables(), which a ScopedGlobalVariables redirects while it lives.
 */
#include "platform/fsm/variables.h"

#include <algorithm>
#include <unordered_set>

#include "platform/engine/closest_name.h"
#include "platform/fsm/machine_arena.h"

namespace kestrane {

const char* varKindName(VarKind k) {
  switch (k) {
    case VarKind::Float: return "float";
    case VarKind::Int: return "int";
    case VarKind::Bool: return "bool";
    case VarKind::String: return "string";
    case VarKind::Vector2: return "vector2";
    case VarKind::Vector3: return "vector3";
    case VarKind::Color: return "color";
    case VarKind::GameObject: return "gameObject";
    case VarKind::Curve: return "curve";
  }
  return "?";
}

// The comparison has to come before the assignment, which overwrites the old object. Subscribers
// are called after it, so they already read the new one.
void Variable<Ref<GameObject>>::set(const Ref<GameObject>& v) {
  bool changed = !(value.get() == v.get());
  value = v;
  if (!changed || subscribers_.empty()) return;
  // Subscribers may unsubscribe while being told: tell those subscribed when it changed.
  std::vector<Sub> list = subscribers_;
  for (const Sub& s : list) s.cb(s.who);
}

void Variable<Ref<GameObject>>::unsubscribe(void* subscriber, Callback cb) {
  // Searches from the newest subscription back and removes one per call, so a pair subscribed
  // twice must be unsubscribed twice.
  for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it)
    if (it->who == subscriber && it->cb == cb) {
      // erase() needs a forward iterator, and base() of a reverse one points one element past it;
      // stepping on first makes base() land on the match itself.
      subscribers_.erase(std::next(it).base());
      return;
    }
}

json Variable<Ref<GameObject>>::dump() const {
  GameObject* o = value.get();
  return o ? json(o->path()) : json(nullptr);
}

// The set's elements keep their addresses when it grows, and the set is never deleted, so the
// pointers handed out stay valid for the rest of the run. Equal names give the same pointer.
const std::string* internVariableName(const std::string& name) {
  static std::unordered_set<std::string>* names = new std::unordered_set<std::string>;
  return &*names->insert(name).first;
}

// A machine's variable headers come in blocks that double from a small first one: most machines
// have a few variables, and a scene may have a hundred thousand machines.
static constexpr size_t kFirstHeaderBlockBytes = 128;
static constexpr size_t kHeaderBlockBytes = 512;

void* VariableSet::Arena::take(size_t size, size_t align, size_t blockBytes) {
  // Rounds up to the next multiple of align: with 20 bytes used and an alignment of 8, the offset
  // is 24.
  size_t at = (used + align - 1) / align * align;
  if (blocks.empty() || at + size > capacity) {
    // What is left of the previous block stays unused. Earlier blocks are neither moved nor
    // resized, so pointers into them hold until release().
    capacity = std::max(blockBytes, size);
    blocks.push_back(std::make_unique<std::byte[]>(capacity));
    at = 0;
  }
  used = at + size;
  return blocks.back().get() + at;
}

void VariableSet::Arena::release() {
  blocks.clear();
  used = 0;
  capacity = 0;
}

void* VariableSet::allocate(size_t size, size_t align) {
  const size_t held = std::min<size_t>(headers_.blocks.size(), 2);
  // The shift grows with the blocks already held and stops at two: the blocks are 128, 256, 512
  // and then again 512 bytes, unless a single header needs more.
  return headers_.take(size, align, std::min(kHeaderBlockBytes, kFirstHeaderBlockBytes << held));
}
void* VariableSet::allocateValue(size_t size, size_t align) { return MachineArena::allocate(size, align); }

// Headers were built in place inside the blocks, so their destructors must be called by hand
// before the blocks go. Pointers to this set's variables are dead afterwards.
void VariableSet::clear() {
  for (VariableBase* v : vars_) {
    // Read before the destructor runs, because the header that holds the pointer ends with it. The
    // arena gets the cell back only after the value in it has been destroyed.
    void* cell = v->cell_;
    v->~VariableBase();  // ends the value's life too
    MachineArena::release(cell);
  }
  vars_.clear();
  headers_.release();
}

std::string withArticle(VarKind k) {
  return std::string(k == VarKind::Int ? "an " : "a ") + varKindName(k);
}

// A linear search in the order of adding. add() does not look for duplicates, so if a name was
// added twice the first one is found.
VariableBase* VariableSet::find(const std::string& name) const {
  for (VariableBase* v : vars_)
    if (v->name() == name) return v;
  return nullptr;
}

json VariableSet::dump() const {
  json out = json::object();
  for (VariableBase* v : vars_) out[v->name()] = v->dump();
  return out;
}

template <class T>
static void addLoaded(VariableSet& set, const std::string& name, const json& value, LoadContext& ctx) {
  T v{};
  // A bad start value is told, and the variable is still made (holding zero), so that the
  // actions that use it are not told of it again.
  ctx.attempt([&] { CodecFor<T>::get().load(value, &v, ctx); });
  // The variable is added even when the attempt above failed.
  set.add<T>(name, std::move(v));
}

std::vector<std::string> VariableSet::names(const VarKind* kind) const {
  std::vector<std::string> out;
  for (VariableBase* v : vars_)
    if (!kind || v->kind == *kind) out.push_back(v->name());
  return out;
}

// Adds to what the set already holds; a caller that wants a fresh start clears it first. Each
// variable is attempted separately, so a bad one does not keep the rest from loading.
void VariableSet::load(const json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("an object {NAME: {KIND: VALUE}, ...}");
  for (auto& item : j.items()) ctx.attempt([&] { loadOne(item.key(), item.value(), ctx); });
}

void VariableSet::loadOne(const std::string& name, const json& def, LoadContext& ctx) {
  PathStep step(ctx, name);
  if (find(name)) ctx.fail("a variable name used once");
  const char* kinds = "one key naming the kind: float, int, bool, string, vector2, vector3, color, gameObject, curve";
  // The lines below take the first key as the kind without looking further, which relies on there
  // being exactly one. For {"hp": {"int": 3}}, name is "hp", kind is "int" and value is 3.
  if (!def.is_object() || def.size() != 1) ctx.fail(kinds);
  const std::string& kind = def.begin().key();
  const json& value = def.begin().value();
  PathStep kstep(ctx, kind);
  if (kind == "float") addLoaded<float>(*this, name, value, ctx);
  else if (kind == "int") addLoaded<int>(*this, name, value, ctx);
  else if (kind == "bool") addLoaded<bool>(*this, name, value, ctx);
  else if (kind == "string") addLoaded<std::string>(*this, name, value, ctx);
  else if (kind == "vector2") addLoaded<Vector2>(*this, name, value, ctx);
  else if (kind == "vector3") addLoaded<Vector3>(*this, name, value, ctx);
  else if (kind == "color") addLoaded<Color>(*this, name, value, ctx);
  else if (kind == "gameObject") addLoaded<Ref<GameObject>>(*this, name, value, ctx);
  else if (kind == "curve") addLoaded<AnimationCurve>(*this, name, value, ctx);
  else
    ctx.fail(kinds + didYouMean(kind, {"float", "int", "bool", "string", "vector2", "vector3", "color", "gameObject", "curve"}));
}

const FieldCodec& CodecFor<VariableSet>::get() {
  struct Codec : FieldCodec {
    std::string kind() const override { return "variables"; }
    void load(const json& j, void* f, LoadContext& ctx) const override { static_cast<VariableSet*>(f)->load(j, ctx); }
    json dump(const void* f) const override { return static_cast<const VariableSet*>(f)->dump(); }
  };
  static const Codec c;
  return c;
}

// Null while no scope is alive; globalVariables() then falls back to its own static set.
static VariableSet* currentGlobals = nullptr;

VariableSet& globalVariables() {
  static VariableSet g;
  return currentGlobals ? *currentGlobals : g;
}

// The set in force is remembered before it is replaced, so scopes can nest, provided they end in
// the reverse order of their making.
ScopedGlobalVariables::ScopedGlobalVariables() : hidden_(currentGlobals) { currentGlobals = &own_; }

ScopedGlobalVariables::~ScopedGlobalVariables() {
  // Cleared while it is still the current set, so the globals seen during the clearing are this
  // scope's and not the hidden ones.
  own_.clear();
  currentGlobals = hidden_;
}

void loadGlobalVariables(const json& globals, LoadContext& ctx) {
  // Replaces the globals rather than merging them: a variable absent from the new content is gone,
  // and pointers found earlier must not be used again.
  globalVariables().clear();
  globalVariables().load(globals, ctx);
}

json dumpGlobalVariables() { return globalVariables().dump(); }

}  // namespace kestrane
