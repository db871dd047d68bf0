#pragma once
// Action parameters. A variable parameter is a cell: it refers to a variable of its machine (or
// a global), or holds its own value; "none" is its own zero value plus a flag.
#include <string>
#include <vector>

#include "platform/fsm/pass_cells.h"
#include "platform/fsm/variables.h"

namespace kestrane {

class Fsm;

// Where the passes keep copies of parameters' cells (FsmVar::mirrorTo).
namespace parameter_mirrors {
// Points the mirror (an FsmCell<T>, as void*) at the parameter's cell (an FsmVar<T>, as void*).
using Write = void (*)(void* mirror, void* parameter);
void add(const void* parameter, void* mirror, Write write);
void update(void* parameter);
void remove(const void* parameter);
}  // namespace parameter_mirrors

template <class T>
class FsmVar {
 public:
  FsmVar() = default;
  FsmVar(const T& constant) : own_(constant), none_(false) {}  // NOLINT: a constant typed in
  FsmVar(const FsmVar& o) : var_(o.var_), own_(o.ownValue()), none_(o.none_) { bindCell(); }
  FsmVar& operator=(const FsmVar& o) {
    own_ = o.ownValue();
    var_ = o.var_;
    none_ = o.none_;
    bindCell();
    return *this;
  }
  static FsmVar none() { return FsmVar(); }
  static FsmVar of(Variable<T>* v) {
    FsmVar p;
    p.var_ = v;
    p.none_ = v == nullptr;
    p.bindCell();
    return p;
  }

  // Read at the moment of use, never cached.
  const T& value() const { return *cell_; }
  void setValue(const T& v) {
    if constexpr (std::is_same_v<T, Ref<GameObject>>) {
      if (var_) {
        var_->set(v);  // tells the variable's subscribers
        return;
      }
    }
    *cell_ = v;
  }
  bool IsNone() const { return none_; }
  bool UsesVariable() const { return var_ != nullptr; }
  Variable<T>* variable() const { return var_; }
  const std::string& Name() const {
    static const std::string empty;
    return var_ ? var_->name() : empty;
  }

  // A pass that runs the action from its cells (pass_cells.h) keeps this parameter's cell in
  // `c`: from now on every binding of the parameter is copied there too. Given an FsmOwnCell, a
  // parameter without a variable (a constant, or none) keeps its own value there from then on,
  // and reads and writes it there itself. A copy of the parameter does not take the mirror
  // along; an assignment keeps the target's. Few parameters have a mirror, so it is found by
  // the parameter's address rather than kept in every one.
  void mirrorTo(FsmCell<T>& c) {
    mirror(c, [](void* m, void* p) { static_cast<FsmVar*>(p)->attach(*static_cast<FsmCell<T>*>(m)); });
  }
  void mirrorTo(FsmOwnCell<T>& c) {
    mirror(c, [](void* m, void* p) { static_cast<FsmVar*>(p)->attach(*static_cast<FsmOwnCell<T>*>(m)); });
  }
  ~FsmVar() {
    if (mirrored_) parameter_mirrors::remove(this);
  }

 private:
  void bindCell() {
    cell_ = var_ ? &var_->value : &own_;
    if (mirrored_) parameter_mirrors::update(this);
  }
  template <class Cell>
  void mirror(Cell& c, parameter_mirrors::Write write) {
    static_assert(!std::is_same_v<T, Ref<GameObject>>, "an object cell tells subscribers: write it through the parameter");
    own_ = ownValue();  // a parameter mirrored before may keep its value in the old record until now
    cell_ = var_ ? &var_->value : &own_;
    mirrored_ = true;
    parameter_mirrors::add(this, &c, write);
    attach(c);
  }
  void attach(FsmCell<T>& c) { c.cell = cell_; }
  void attach(FsmOwnCell<T>& c) {
    if (!var_) {
      c.own = own_;
      cell_ = &c.own;
    }
    c.cell = cell_;
  }
  // The value the parameter holds without a variable: in its own cell, or in its mirror's.
  const T& ownValue() const { return var_ ? own_ : *cell_; }
  // The cell read and written: the variable's value, or the parameter's own.
  T* cell_ = &own_;
  Variable<T>* var_ = nullptr;
  T own_{};
  bool none_ = true;
  bool mirrored_ = false;
};

using FsmFloat = FsmVar<float>;
using FsmInt = FsmVar<int>;
using FsmBool = FsmVar<bool>;
using FsmString = FsmVar<std::string>;
using FsmVector2 = FsmVar<Vector2>;
using FsmVector3 = FsmVar<Vector3>;
using FsmColor = FsmVar<Color>;
using FsmGameObject = FsmVar<Ref<GameObject>>;
using FsmAnimationCurve = FsmVar<AnimationCurve>;

// Reads a variable parameter: a constant, {"var": NAME}, {"global": NAME} or null.
class FsmVarCodecBase : public FieldCodec {
 public:
  // {"var": NAME} or {"global": NAME}.
  static bool isBinding(const json& j);

 protected:
  // Finds the named variable of kind k in the machine being loaded (or the globals); fails
  // with a message naming the variable and the kind when there is none.
  static VariableBase* bind(const json& j, VarKind k, LoadContext& ctx);
};

template <class T>
class FsmVarCodec : public FsmVarCodecBase {
 public:
  std::string kind() const override { return std::string(varKindName(VarKindOf<T>::kind)) + " variable"; }
  void load(const json& j, void* f, LoadContext& ctx) const override {
    auto& p = *static_cast<FsmVar<T>*>(f);
    if (j.is_null()) {
      p = FsmVar<T>::none();
    } else if (isBinding(j)) {
      p = FsmVar<T>::of(static_cast<Variable<T>*>(bind(j, VarKindOf<T>::kind, ctx)));
    } else {
      T v{};
      CodecFor<T>::get().load(j, &v, ctx);
      p = FsmVar<T>(v);
    }
  }
  json dump(const void* f) const override {
    const auto& p = *static_cast<const FsmVar<T>*>(f);
    if (p.IsNone()) return nullptr;
    return CodecFor<T>::get().dump(&p.value());
  }
};

template <class T>
struct CodecFor<FsmVar<T>> {
  static const FieldCodec& get() {
    static const FsmVarCodec<T> c;
    return c;
  }
};

// An event of the action's own machine, by name; none sends nothing.
struct FsmEvent {
  int id = -1;  // interned name; -1 is none
  bool IsNone() const { return id < 0; }
  const std::string& name() const;
  static FsmEvent named(const std::string& name);
  static const FsmEvent& Finished();
  bool operator==(const FsmEvent&) const = default;
};
KESTRANE_DECLARE_CODEC(FsmEvent);

// Which object an action works on: the machine's own object, or the object a game-object
// variable holds. Unset resolves to no object.
struct FsmOwnerDefault {
  enum class Mode { Unset, Owner, Variable };
  Mode mode = Mode::Unset;
  FsmGameObject gameObject;  // with Mode::Variable
  bool isUnset() const { return mode == Mode::Unset; }
  bool isOwner() const { return mode == Mode::Owner; }
  static FsmOwnerDefault owner() { return {Mode::Owner, {}}; }
};
KESTRANE_DECLARE_CODEC(FsmOwnerDefault);

// Which machines receive an event an action sends.
struct FsmEventTarget {
  enum class Target { Self, GameObject, GameObjectFsm, Broadcast };
  Target target = Target::Self;
  Ref<kestrane::GameObject> object;
  std::string fsmName;
};
KESTRANE_DECLARE_CODEC(FsmEventTarget);

// A variable of any kind, named by {"var": NAME} / {"global": NAME}, or none.
struct FsmVarAny {
  VariableBase* variable = nullptr;
  bool IsNone() const { return variable == nullptr; }
};
KESTRANE_DECLARE_CODEC(FsmVarAny);

}  // namespace kestrane
