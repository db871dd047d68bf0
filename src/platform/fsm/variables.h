#pragma once
// Named, typed variables of a state machine, and the global ones every machine shares.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/describe.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/references.h"

namespace kestrane {

enum class VarKind { Float, Int, Bool, String, Vector2, Vector3, Color, GameObject, Curve };
const char* varKindName(VarKind k);  // as content writes it: "float", "vector3", "gameObject", ...
// "a float", "an int": for messages.
std::string withArticle(VarKind k);

template <class T>
struct VarKindOf;
template <> struct VarKindOf<float> { static constexpr VarKind kind = VarKind::Float; };
template <> struct VarKindOf<int> { static constexpr VarKind kind = VarKind::Int; };
template <> struct VarKindOf<bool> { static constexpr VarKind kind = VarKind::Bool; };
template <> struct VarKindOf<std::string> { static constexpr VarKind kind = VarKind::String; };
template <> struct VarKindOf<Vector2> { static constexpr VarKind kind = VarKind::Vector2; };
template <> struct VarKindOf<Vector3> { static constexpr VarKind kind = VarKind::Vector3; };
template <> struct VarKindOf<Color> { static constexpr VarKind kind = VarKind::Color; };
template <> struct VarKindOf<Ref<GameObject>> { static constexpr VarKind kind = VarKind::GameObject; };
template <> struct VarKindOf<AnimationCurve> { static constexpr VarKind kind = VarKind::Curve; };

// Variable names are interned once for the run, so that a variable is little more than its
// value and a machine's variables sit close together.
const std::string* internVariableName(const std::string& name);

class VariableBase {
 public:
  VariableBase(const std::string& n, VarKind k, void* cell) : kind(k), name_(internVariableName(n)), cell_(cell) {}
  virtual ~VariableBase() = default;
  virtual json dump() const = 0;
  const std::string& name() const { return *name_; }
  const VarKind kind;

 private:
  friend class VariableSet;
  const std::string* name_;
  void* cell_;  // where the value lives
};

class VariableSet;

// A variable's value lives apart from its name, in the machines' arena next to the values and
// actions made just before and after it, so that the values a pass reads lie in the order it
// reads them. Variables are made by their set.
template <class T>
class Variable : public VariableBase {
 public:
  const T& get() const { return value; }
  void set(const T& v) { value = v; }
  json dump() const override { return CodecFor<T>::get().dump(&value); }
  T& value;

 private:
  friend class VariableSet;
  Variable(const std::string& n, T& cell) : VariableBase(n, VarKindOf<T>::kind, &cell), value(cell) {}
  ~Variable() override { value.~T(); }
};

// A game-object variable tells its subscribers when it is given an object other than the one
// it holds.
template <>
class Variable<Ref<GameObject>> : public VariableBase {
 public:
  using Callback = void (*)(void* subscriber);
  const Ref<GameObject>& get() const { return value; }
  void set(const Ref<GameObject>& v);
  void subscribe(void* subscriber, Callback cb) { subscribers_.push_back({subscriber, cb}); }
  void unsubscribe(void* subscriber, Callback cb);
  size_t subscriberCount() const { return subscribers_.size(); }
  json dump() const override;
  Ref<GameObject>& value;

 private:
  friend class VariableSet;
  Variable(const std::string& n, Ref<GameObject>& cell) : VariableBase(n, VarKind::GameObject, &cell), value(cell) {}
  ~Variable() override { value.~Ref<GameObject>(); }
  struct Sub {
    void* who;
    Callback cb;
  };
  std::vector<Sub> subscribers_;
};

// The variables of one machine (or the globals), stored side by side.
class VariableSet {
 public:
  VariableSet() = default;
  ~VariableSet() { clear(); }
  VariableSet(const VariableSet&) = delete;
  VariableSet& operator=(const VariableSet&) = delete;
  VariableBase* find(const std::string& name) const;
  template <class T>
  Variable<T>* find(const std::string& name) const {
    VariableBase* v = find(name);
    return v && v->kind == VarKindOf<T>::kind ? static_cast<Variable<T>*>(v) : nullptr;
  }
  template <class T>
  Variable<T>* add(const std::string& name, T value = T{}) {
    T* cell = new (allocateValue(sizeof(T), vars_.empty() ? kFirstValueAlign : alignof(T))) T(std::move(value));
    auto* v = new (allocate(sizeof(Variable<T>), alignof(Variable<T>))) Variable<T>(name, *cell);
    vars_.push_back(v);
    return v;
  }
  const std::vector<VariableBase*>& all() const { return vars_; }
  void clear();
  json dump() const;
  // Reads {NAME: {KIND: VALUE}, ...}.
  void load(const json& j, LoadContext& ctx);
  // The variables' names, of one kind or (null) all, in the order they were added.
  std::vector<std::string> names(const VarKind* kind = nullptr) const;

 private:
  void loadOne(const std::string& name, const json& def, LoadContext& ctx);
  // The variables themselves sit in blocks of their set; their values in the machines' arena.
  struct Arena {
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    size_t used = 0;      // bytes taken in the last block
    size_t capacity = 0;  // bytes of the last block
    // From the last block, or from a new one of `blockBytes` (or `size`, when larger).
    void* take(size_t size, size_t align, size_t blockBytes);
    void release();
  };
  void* allocate(size_t size, size_t align);
  static void* allocateValue(size_t size, size_t align);
  // A machine's values start a cache line: the few a pass reads then share one.
  static constexpr size_t kFirstValueAlign = 64;
  std::vector<VariableBase*> vars_;
  Arena headers_;
};

// A machine's variables in content: {NAME: {KIND: VALUE}, ...}; dumped as {NAME: VALUE, ...}.
KESTRANE_DECLARE_CODEC(VariableSet);

// The framework's variables shared by all machines.
VariableSet& globalVariables();
// While one lives, globalVariables() is a fresh set of its own: new content is read and checked
// against it while the running scene keeps the globals it runs on. The set it hid comes back
// when it ends.
class ScopedGlobalVariables {
 public:
  ScopedGlobalVariables();
  ~ScopedGlobalVariables();
  ScopedGlobalVariables(const ScopedGlobalVariables&) = delete;
  ScopedGlobalVariables& operator=(const ScopedGlobalVariables&) = delete;

 private:
  VariableSet own_;
  VariableSet* hidden_;
};
void loadGlobalVariables(const json& globals, LoadContext& ctx);
json dumpGlobalVariables();

}  // namespace kestrane
