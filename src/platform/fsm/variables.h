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

class VariableBase {
 public:
  VariableBase(std::string n, VarKind k) : name(std::move(n)), kind(k) {}
  virtual ~VariableBase() = default;
  virtual json dump() const = 0;
  const std::string name;
  const VarKind kind;
};

template <class T>
class Variable : public VariableBase {
 public:
  explicit Variable(std::string n, T v = T{}) : VariableBase(std::move(n), VarKindOf<T>::kind), value(std::move(v)) {}
  const T& get() const { return value; }
  void set(const T& v) { value = v; }
  json dump() const override { return CodecFor<T>::get().dump(&value); }
  T value;
};

// A game-object variable tells its subscribers when it is given an object other than the one
// it holds.
template <>
class Variable<Ref<GameObject>> : public VariableBase {
 public:
  using Callback = void (*)(void* subscriber);
  explicit Variable(std::string n, Ref<GameObject> v = {}) : VariableBase(std::move(n), VarKind::GameObject), value(v) {}
  const Ref<GameObject>& get() const { return value; }
  void set(const Ref<GameObject>& v);
  void subscribe(void* subscriber, Callback cb) { subscribers_.push_back({subscriber, cb}); }
  void unsubscribe(void* subscriber, Callback cb);
  size_t subscriberCount() const { return subscribers_.size(); }
  json dump() const override;
  Ref<GameObject> value;

 private:
  struct Sub {
    void* who;
    Callback cb;
  };
  std::vector<Sub> subscribers_;
};

class VariableSet {
 public:
  VariableBase* find(const std::string& name) const;
  template <class T>
  Variable<T>* find(const std::string& name) const {
    VariableBase* v = find(name);
    return v && v->kind == VarKindOf<T>::kind ? static_cast<Variable<T>*>(v) : nullptr;
  }
  template <class T>
  Variable<T>* add(const std::string& name, T value = T{}) {
    vars_.push_back(std::make_unique<Variable<T>>(name, std::move(value)));
    return static_cast<Variable<T>*>(vars_.back().get());
  }
  const std::vector<std::unique_ptr<VariableBase>>& all() const { return vars_; }
  void clear() { vars_.clear(); }
  json dump() const;
  // Reads {NAME: {KIND: VALUE}, ...}.
  void load(const json& j, LoadContext& ctx);

 private:
  std::vector<std::unique_ptr<VariableBase>> vars_;
};

// The framework's variables shared by all machines.
VariableSet& globalVariables();
void loadGlobalVariables(const json& globals, LoadContext& ctx);
json dumpGlobalVariables();

}  // namespace kestrane
