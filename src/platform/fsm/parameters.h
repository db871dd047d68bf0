#pragma once
// Action parameters. A variable parameter is a cell: it refers to a variable of its machine (or
// a global), or holds its own value; "none" is its own zero value plus a flag.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fsm/pass_cells.h"
#include "platform/fsm/variables.h"

namespace kestrane {

class Fsm;

namespace pass_records {
// The cell of the record (pass_cells.h) that keeps the parameter lying `fromAction` bytes into
// its action.
void* cellOf(const void* parameter, uint16_t fromAction);
}  // namespace pass_records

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

  // A pass that runs the action from a record (pass_cells.h) keeps there the cell of each
  // parameter its description marks hot: from then on every binding of the parameter is copied
  // there too. With `keepsValue`, a parameter without a variable (a constant, or none) keeps its
  // own value there from then on, and reads and writes it there itself. A copy of the parameter
  // does not take the record along; an assignment keeps the target's. The parameter finds its
  // record through its action, `fromAction` bytes before it.
  void bindRecord(void* cell, uint16_t fromAction, bool keepsValue) {
    static_assert(!std::is_same_v<T, Ref<GameObject>>, "an object cell tells subscribers: write it through the parameter");
    own_ = ownValue();  // a parameter bound to a record before may keep its value in the old one until now
    cell_ = var_ ? &var_->value : &own_;
    fromAction_ = fromAction;
    keepsValue_ = keepsValue;
    attach(cell);
  }

 private:
  void bindCell() {
    cell_ = var_ ? &var_->value : &own_;
    if (fromAction_) attach(pass_records::cellOf(this, fromAction_));
  }
  void attach(void* c) {
    if (keepsValue_) attach(*static_cast<FsmOwnCell<T>*>(c));
    else attach(*static_cast<FsmCell<T>*>(c));
  }
  void attach(FsmCell<T>& c) { c.cell = cell_; }
  void attach(FsmOwnCell<T>& c) {
    if (!var_) {
      c.own = own_;
      cell_ = &c.own;
    }
    c.cell = cell_;
  }
  // The value the parameter holds without a variable: in its own cell, or in its record's.
  const T& ownValue() const { return var_ ? own_ : *cell_; }
  // The cell read and written: the variable's value, or the parameter's own.
  T* cell_ = &own_;
  Variable<T>* var_ = nullptr;
  T own_{};
  bool none_ = true;
  bool keepsValue_ = false;   // its record keeps its own value
  uint16_t fromAction_ = 0;  // 0 while no record keeps it
};

// A record keeps a parameter's cell, and with `keepsValue` its own value too.
template <class T>
struct HotFieldOf<FsmVar<T>> {
  static constexpr HotFieldKind kinds[2] = {
      {sizeof(FsmCell<T>), alignof(FsmCell<T>),
       [](void* f, void* c, uint16_t from) { static_cast<FsmVar<T>*>(f)->bindRecord(c, from, false); }},
      {sizeof(FsmOwnCell<T>), alignof(FsmOwnCell<T>),
       [](void* f, void* c, uint16_t from) { static_cast<FsmVar<T>*>(f)->bindRecord(c, from, true); }}};
  static constexpr const HotFieldKind& get(bool keepsValue) {
    // Records are made zeroed and released without being destroyed: only plain values live there.
    if (keepsValue && !std::is_trivially_copyable_v<T>) throw std::logic_error("a record keeps only plain values");
    return kinds[keepsValue ? 1 : 0];
  }
};
template <>
struct HotFieldOf<FsmVar<Ref<GameObject>>> {};  // an object cell tells subscribers: never in a record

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
