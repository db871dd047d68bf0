/*
 * Moves, activates and destroys objects, and reaches operations and fields of components by name.
 * The part that works by name has two stages: while content loads, names, kinds and argument
 * counts are checked and the results kept in the action; at run time the target object is resolved
 * again and the kept results are used on it. Values travel between components and variables as
 * untyped pointers, so the kind checks at load, and copyAs at run time, are what make the casts
 * valid.
 */
#include "platform/fsm/actions/object_actions.h"

#include "platform/engine/engine.h"
#include "platform/engine/field_writes.h"
#include "platform/engine/time.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

// ---- positions and objects ------------------------------------------------------------------

#define KESTRANE_DESCRIBE_POSITION(Name, Doc, Runs, VectorFlags, VectorDoc)            \
  KESTRANE_DESCRIBE(Name, Action) {                 \
    return b.doc(Doc).runs(Runs).base(FsmStateAction::Type())           \
        .field("gameObject", &Name::gameObject, "The object whose position is used (default: the machine's own object).")     \
        .field("vector", &Name::vector, VectorFlags, VectorDoc)             \
        .field("space", &Name::space, "World: the position in the world; Self: relative to the parent.")               \
        .field("everyFrame", &Name::everyFrame, "On: repeat every frame; off: once on enter.")     \
        .build();                                   \
  }
// Both position actions take their description from the one macro, so each must have the members
// it names: gameObject, vector, space and everyFrame.
KESTRANE_DESCRIBE_POSITION(GetPosition, "Reads an object's position, in world or self space, into a vector3 variable.",
                           "On enter, and every frame with everyFrame. Writes vector.", kFieldWritten,
                           "Receives the position.")
KESTRANE_DESCRIBE_POSITION(SetPosition, "Writes an object's position, in world or self space.",
                           "On enter, and every frame with everyFrame. Writes the object's position.", kFieldDefault,
                           "The new position (none: nothing is moved).")

void GetPosition::Reset() {
  gameObject = FsmOwnerDefault::owner();
  vector = {};
  space = Space::World;
  everyFrame = false;
}
void GetPosition::DoWork() {
  GameObject* o = resolve(gameObject);
  if (!o) return;
  vector.setValue(space == Space::World ? o->transform().position() : o->transform().localPosition());
}

void SetPosition::Reset() {
  gameObject = FsmOwnerDefault::owner();
  vector = {};
  // Self here, whereas GetPosition and Translate start in World. Reset runs before the content
  // values are read, so content that leaves out space depends on this default.
  space = Space::Self;
  everyFrame = false;
}
void SetPosition::DoWork() {
  GameObject* o = resolve(gameObject);
  if (!o || vector.IsNone()) return;
  if (space == Space::World) o->transform().setPosition(vector.value());
  else o->transform().setLocalPosition(vector.value());
}

KESTRANE_DESCRIBE(Translate, Action) {
  return b.doc("Moves an object by a vector, optionally per second of frame time.").runs("On enter, and every frame with everyFrame. Writes the object's position.").base(FsmStateAction::Type())
      .field("gameObject", &Translate::gameObject, "The object moved (default: the machine's own object).")
      .field("vector", &Translate::vector, "The move; with space Self along the object's own axes.")
      .field("space", &Translate::space, "World: move in world axes; Self: move along the object's local axes.")
      .field("perSecond", &Translate::perSecond, "On: move by vector per second of frame time.")
      .field("everyFrame", &Translate::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}
void Translate::Reset() {
  gameObject = FsmOwnerDefault::owner();
  vector = {};
  space = Space::World;
  perSecond = false;
  everyFrame = false;
}
void Translate::DoWork() {
  GameObject* o = resolve(gameObject);
  if (!o) return;
  Vector3 d = vector.value();
  // Scales the local copy, so the variable behind vector keeps its value. A vector of (3, 0, 0)
  // with a frame time of 0.02 moves the object by 0.06 in this call.
  if (perSecond) d *= Time::deltaTime();
  Transform& t = o->transform();
  // The Self branch turns the move by the local rotation, which brings it into the parent's axes,
  // where localPosition is measured. For an object turned by 90 degrees about z, a move of (1, 0,
  // 0) is added as (0, 1, 0).
  if (space == Space::World) t.setPosition(t.position() + d);
  else t.setLocalPosition(t.localPosition() + t.localRotation() * d);
}

KESTRANE_DESCRIBE(ActivateGameObject, Action) {
  return b.doc("Activates or deactivates an object.").runs("Once on enter, then it finishes. Writes the object's active flag.").base(FsmStateAction::Type())
      .field("gameObject", &ActivateGameObject::gameObject, "The object (default: the machine's own object).")
      .field("activate", &ActivateGameObject::activate, "On activates the object, off deactivates it.")
      .build();
}
void ActivateGameObject::Reset() {
  gameObject = FsmOwnerDefault::owner();
  activate = true;
}
// Finishes first, because by default the object switched is the machine's own; no member is
// touched after SetActive.
void ActivateGameObject::OnEnter() {
  Finish();
  if (GameObject* o = resolve(gameObject)) o->SetActive(activate.value());
}

KESTRANE_DESCRIBE(DestroyObject, Action) {
  return b.doc("Destroys an object at the end of the frame.").runs("Once on enter, then it finishes. Destroys the object at the end of the frame.").base(FsmStateAction::Type()).field("gameObject", &DestroyObject::gameObject, "The object destroyed (default: the machine's own object).").build();
}
void DestroyObject::Reset() { gameObject = FsmOwnerDefault::owner(); }
void DestroyObject::OnEnter() {
  Finish();
  engine().destroy(resolve(gameObject));
}

// ---- operations and fields by name ----------------------------------------------------------

// The component type a "component" string names, checked while the content loads.
static const TypeInfo* componentTypeNamed(const json& j, LoadContext& ctx) {
  // fail does not return, and the code below counts on that: operator[] on a const json must not
  // be given a key that is missing.
  if (!j.contains("component")) ctx.fail("a \"component\" type name");
  PathStep s(ctx, "component");
  const json& c = j["component"];
  const std::string name = c.is_string() ? c.get<std::string>() : std::string();
  const TypeInfo* t = c.is_string() ? TypeRegistry::instance().find(name) : nullptr;
  // The registry holds types of other categories as well, such as actions, so finding the name is
  // not enough. A value that is not a string arrives here with t null and gets the same message.
  if (!t || t->category != TypeCategory::Component)
    ctx.fail("the name of a component type" + didYouMean(name, TypeRegistry::instance().placeableNames(TypeCategory::Component)));
  return t;
}

// Finds the component of that type on the object, or warns the way the caching base does.
static Component* componentOn(GameObject* o, const std::string& typeName) {
  // A target that resolves to no object is passed over without a word; only an object that lacks
  // the component is logged.
  if (!o) return nullptr;
  const TypeInfo* t = TypeRegistry::instance().find(typeName);
  Component* c = t ? o->GetComponent(*t) : nullptr;
  if (!c) engine().log.warning("Missing component: " + typeName + " on: " + o->name);
  return c;
}

// The variable kind that holds values of an operation's argument or result kind, if any.
static bool varKindFor(ValueKind k, VarKind& out) {
  switch (k) {
    case ValueKind::Bool: out = VarKind::Bool; return true;
    case ValueKind::Int: out = VarKind::Int; return true;
    case ValueKind::Float: out = VarKind::Float; return true;
    case ValueKind::String: out = VarKind::String; return true;
    case ValueKind::Vector2: out = VarKind::Vector2; return true;
    case ValueKind::Vector3: out = VarKind::Vector3; return true;
    case ValueKind::Color: out = VarKind::Color; return true;
    case ValueKind::GameObject: out = VarKind::GameObject; return true;
    // out is left untouched for these kinds, so a caller that ignores the answer must set it
    // beforehand.
    case ValueKind::Void:
    case ValueKind::Other: return false;
  }
  // Reached only by a value outside the enumerators. Without a default case, the compiler can warn
  // when a new kind is not handled above.
  return false;
}

// Puts a value typed into the content into a nameless variable, so that a call can treat constants
// and bound variables alike. A null gives T's default value. When the codec fails by throwing,
// nothing has been added to the set.
template <class T>
static VariableBase* addConstant(VariableSet& set, const json& j, LoadContext& ctx) {
  T v{};
  if (!j.is_null()) CodecFor<T>::get().load(j, &v, ctx);
  return set.add<T>("", std::move(v));
}

// Chooses the value type for a kind that is known only at run time.
static VariableBase* addConstant(VariableSet& set, VarKind k, const json& j, LoadContext& ctx) {
  switch (k) {
    case VarKind::Float: return addConstant<float>(set, j, ctx);
    case VarKind::Int: return addConstant<int>(set, j, ctx);
    case VarKind::Bool: return addConstant<bool>(set, j, ctx);
    case VarKind::String: return addConstant<std::string>(set, j, ctx);
    case VarKind::Vector2: return addConstant<Vector2>(set, j, ctx);
    case VarKind::Vector3: return addConstant<Vector3>(set, j, ctx);
    case VarKind::Color: return addConstant<Color>(set, j, ctx);
    case VarKind::GameObject: return addConstant<Ref<GameObject>>(set, j, ctx);
    case VarKind::Curve: return addConstant<AnimationCurve>(set, j, ctx);
  }
  return nullptr;
}

// Where an operation reads an argument held by `v`: the variable's own value, or, for an
// object, a GameObject* in `object`.
static void* argumentCell(VariableBase* v, GameObject*& object) {
  switch (v->kind) {
    case VarKind::Float: return &static_cast<Variable<float>*>(v)->value;
    case VarKind::Int: return &static_cast<Variable<int>*>(v)->value;
    case VarKind::Bool: return &static_cast<Variable<bool>*>(v)->value;
    case VarKind::String: return &static_cast<Variable<std::string>*>(v)->value;
    case VarKind::Vector2: return &static_cast<Variable<Vector2>*>(v)->value;
    case VarKind::Vector3: return &static_cast<Variable<Vector3>*>(v)->value;
    case VarKind::Color: return &static_cast<Variable<Color>*>(v)->value;
    // An operation works with a plain GameObject*, while the variable holds a Ref, so the pointer
    // is copied into the caller's slot. The slot must live until the call is over, and anything
    // written through this address reaches the slot and not the variable.
    case VarKind::GameObject:
      object = static_cast<Variable<Ref<GameObject>>*>(v)->value.get();
      return &object;
    case VarKind::Curve: return &static_cast<Variable<AnimationCurve>*>(v)->value;
  }
  return nullptr;
}

// Reads "args" and "store" against the operation the content named, so that a call that does
// not fit the operation's signature never loads.
struct CallMethod::Io {
  static std::vector<std::string> load(Describable* d, const json& j, LoadContext& ctx) {
    auto& a = *static_cast<CallMethod*>(d);
    const TypeInfo* t = componentTypeNamed(j, ctx);
    {
      PathStep s(ctx, "method");
      const std::string name = j.contains("method") && j["method"].is_string() ? j["method"].get<std::string>() : "";
      // The operation found is kept in the action, so OnEnter can call it without searching by
      // name again.
      if (!(a.operation_ = t->findMethod(name)))
        ctx.fail("the name of an operation of " + t->name + " (operations: " + nameList(t->methodNames()) + ")" +
                 didYouMean(name, t->methodNames()));
    }
    const MethodInfo& m = *a.operation_;
    // Emptied together, because entries of args_ may point to variables that constants_ owns.
    a.args_.clear();
    a.constants_.clear();
    // Gives the reference something to bind to when "args" is missing, so that this case passes
    // through the same count check as an empty array.
    static const json noArgs = json::array();
    const json& args = j.contains("args") ? j["args"] : noArgs;
    {
      PathStep s(ctx, "args");
      if (!args.is_array()) ctx.fail("an array of the arguments of " + operationName(*t, m));
      checkArgumentCount(*t, m, args.size(), ctx);
      for (size_t i = 0; i < args.size(); ++i) {
        PathStep is(ctx, i);
        VarKind k = VarKind::Float;  // every argument kind has a variable kind
        varKindFor(m.args[i], k);
        std::string what = withArticle(k) + " for argument " + std::to_string(i + 1) + " of " + operationName(*t, m);
        // An object is a variable binding only if "var" or "global" is its single key. Any other
        // object is read below as a constant of the argument's kind.
        if (args[i].is_object() && args[i].size() == 1 && (args[i].contains("var") || args[i].contains("global"))) {
          FsmVarAny v;
          CodecFor<FsmVarAny>::get().load(args[i], &v, ctx);
          // The kinds must be equal, with no conversion between numbers: argumentCell later hands
          // over the variable's own storage, and an operation that expects a float would read the
          // bytes of an int as one.
          if (v.variable->kind != k)
            ctx.fail(what + " (\"" + v.variable->name() + "\" is " + withArticle(v.variable->kind) + " variable)");
          a.args_.push_back(v.variable);
        } else if (k == VarKind::GameObject && args[i].is_string()) {
          // A string given for an object is a path. It stays outside the try below, so that the
          // message about the path is not replaced by the general one.
          a.args_.push_back(addConstant(a.constants_, k, args[i], ctx));  // the path's own message
        } else {
          // A failure in the codec is reported again with the argument's number and the
          // operation's signature, which the codec does not know.
          try {
            a.args_.push_back(addConstant(a.constants_, k, args[i], ctx));
          } catch (const ContentError&) {
            ctx.fail(what + ", or {\"var\": NAME} of one");
          }
        }
      }
    }
    // Cleared first, so that a missing or null "store" means the result is not kept.
    a.store_ = nullptr;
    if (j.contains("store") && !j["store"].is_null()) {
      PathStep s(ctx, "store");
      VarKind k = VarKind::Float;
      if (!varKindFor(m.result, k))
        ctx.fail(std::string("no \"store\": ") + operationName(*t, m) +
                 (m.result == ValueKind::Void ? " gives no result" : " gives a result that no variable holds"));
      FsmVarAny v;
      CodecFor<FsmVarAny>::get().load(j["store"], &v, ctx);
      // The result is written in the operation's own type, so here too the kinds must be equal.
      if (v.variable->kind != k)
        ctx.fail(withArticle(k) + " variable for the result of " + operationName(*t, m) + " (\"" +
                 v.variable->name() + "\" is " + withArticle(v.variable->kind) + ")");
      a.store_ = v.variable;
    }
    // Names the keys this loader has dealt with itself.
    return {"args", "store"};
  }

  // Writes what the arguments hold at this moment, constants and bound variables alike, but gives
  // the store by its variable's name, or null when there is none.
  static void dump(const Describable* d, json& out) {
    const auto& a = *static_cast<const CallMethod*>(d);
    json args = json::array();
    for (const VariableBase* v : a.args_) args.push_back(v->dump());
    out["args"] = std::move(args);
    out["store"] = a.store_ ? json(a.store_->name()) : json(nullptr);
  }
};

KESTRANE_DESCRIBE(CallMethod, Action) {
  return b.doc("Calls a public operation of a component by name, with arguments, and stores its result.").runs("Once on enter, then it finishes. Writes the store variable with the operation's result when one is named.").base(FsmStateAction::Type())
      .field("gameObject", &CallMethod::gameObject, "The object that carries the component (default: the machine's own object).")
      .field("component", &CallMethod::component, "The component's type name (checked when the content loads; \"args\" and \"store\" are checked against the operation).")
      .field("method", &CallMethod::method, "The operation's name, one of the component's operations in the reference.")
      .custom({CallMethod::Io::load, CallMethod::Io::dump})
      .build();
}
void CallMethod::Reset() {
  gameObject = FsmOwnerDefault::owner();
  component.clear();
  method.clear();
}
// Gathers one address per argument, calls the operation through its description, and lets the
// result land in the store variable. It finishes before the call, as the operation may run any
// code of the component, including code that changes the machine's state.
void CallMethod::OnEnter() {
  Finish();
  Component* c = componentOn(resolve(gameObject), component);
  if (!c) return;
  // operation_ is set when the action was loaded from content; otherwise the method name is looked
  // up on the component's actual type.
  const MethodInfo* m = operation_ ? operation_ : c->type().findMethod(method);
  if (!m || m->args.size() != args_.size()) return;  // content cannot ask for this: checked at load
  void* args[MethodInfo::kMaxArgs];
  // Room for the pointers of object arguments, one for each position so that two of them do not
  // overwrite each other. Entries for other kinds stay unset and are not read.
  GameObject* objects[MethodInfo::kMaxArgs];
  for (size_t i = 0; i < args_.size(); ++i) args[i] = argumentCell(args_[i], objects[i]);
  if (!store_) {
    m->call(c, args, nullptr);
  } else if (store_->kind == VarKind::GameObject) {
    // The operation writes a bare pointer, which cannot go straight into the Ref the variable
    // holds, so it is caught here and then stored.
    GameObject* result = nullptr;
    m->call(c, args, &result);
    static_cast<Variable<Ref<GameObject>>*>(store_)->set(Ref<GameObject>(result));  // tells subscribers
  } else {
    // Only there because argumentCell asks for a slot; the object case that would fill it is
    // handled above.
    GameObject* unused;
    m->call(c, args, argumentCell(store_, unused));
  }
}

// Copies between a described field and a variable of the same kind.
template <class T>
static bool copyAs(const FieldInfo& f, void* field, VariableBase* var, bool toVariable) {
  // Codecs are compared by address: CodecFor<T>::get() stands for T, so a match shows that the
  // field holds a T once plainCodec has looked past any wrapper. Together with the variable's kind
  // this makes the casts below valid. False means that T is not the type, and copyField tries the
  // next one.
  if (&plainCodec(*f.codec) != &CodecFor<T>::get() || var->kind != VarKindOf<T>::kind) return false;
  auto* v = static_cast<Variable<T>*>(var);
  // A field kept in a wrapper (one the physics mirrors) is copied in and out through its codec.
  const auto* wrapped = dynamic_cast<const WrappedFieldCodec*>(f.codec);
  if (toVariable) {
    if (!wrapped) {
      v->set(*static_cast<T*>(field));
      return true;
    }
    // A wrapped field is not a bare T in memory, so its value is read into a temporary instead of
    // through a cast.
    T value{};
    wrapped->read(field, &value);
    v->set(value);
  } else if (wrapped) {
    wrapped->write(field, &v->value);
  } else {
    *static_cast<T*>(field) = v->value;
  }
  return true;
}

// Tries the types in turn and stops at the first that fits both sides, so at most one copy is
// made. Nothing is converted: with a float field and an Int variable, copyAs<float> fails on the
// variable, copyAs<int> fails on the field, and the whole chain answers false.
static bool copyField(const FieldInfo& f, void* field, VariableBase* var, bool toVariable) {
  return copyAs<float>(f, field, var, toVariable) || copyAs<int>(f, field, var, toVariable) ||
         copyAs<bool>(f, field, var, toVariable) || copyAs<std::string>(f, field, var, toVariable) ||
         copyAs<Vector2>(f, field, var, toVariable) || copyAs<Vector3>(f, field, var, toVariable) ||
         copyAs<Color>(f, field, var, toVariable) || copyAs<Ref<GameObject>>(f, field, var, toVariable) ||
         copyAs<AnimationCurve>(f, field, var, toVariable);
}

// The variable kind that matches a field's codec. The list has to agree with the one in copyField;
// a kind accepted only here would pass at load and then fail each time the action runs. When ok is
// false, the Float returned is a mere filler.
static VarKind kindOfCodec(const FieldCodec* wrapped, bool& ok) {
  ok = true;
  const FieldCodec* c = &plainCodec(*wrapped);
  if (c == &CodecFor<float>::get()) return VarKind::Float;
  if (c == &CodecFor<int>::get()) return VarKind::Int;
  if (c == &CodecFor<bool>::get()) return VarKind::Bool;
  if (c == &CodecFor<std::string>::get()) return VarKind::String;
  if (c == &CodecFor<Vector2>::get()) return VarKind::Vector2;
  if (c == &CodecFor<Vector3>::get()) return VarKind::Vector3;
  if (c == &CodecFor<Color>::get()) return VarKind::Color;
  if (c == &CodecFor<Ref<GameObject>>::get()) return VarKind::GameObject;
  if (c == &CodecFor<AnimationCurve>::get()) return VarKind::Curve;
  ok = false;
  return VarKind::Float;
}

// Load-time check: the type has the field, and `value` is a variable of the field's kind.
std::vector<std::string> checkFieldAccess(Describable* d, const json& j, LoadContext& ctx) {
  const TypeInfo* t = componentTypeNamed(j, ctx);
  const FieldInfo* f = nullptr;
  {
    PathStep s(ctx, "field");
    const std::string name = j.contains("field") && j["field"].is_string() ? j["field"].get<std::string>() : "";
    if (!(f = t->findField(name)))
      ctx.fail("the name of a field of " + t->name + " (fields: " + nameList(t->fieldNames()) + ")" +
               didYouMean(name, t->fieldNames()));
  }
  auto* action = static_cast<FieldAction*>(d);
  // Cleared at every load, because DoWork takes a constant_ that is not null as the order to write
  // it in place of the variable.
  action->constant_ = nullptr;
  // True for a plain value such as 5, false for {"var": NAME}, and false for a missing or null
  // value, which leaves the action without anything to copy.
  const bool typedIn = j.contains("value") && !j["value"].is_null() && !FieldAction::isBinding(j["value"]);
  // Only a variable needs a field of a variable kind. A typed-in value is read by the field's own
  // codec, so it can also serve fields that no variable could hold.
  if (!typedIn) {
    PathStep s(ctx, "field");
    bool ok;
    kindOfCodec(f->codec, ok);
    if (!ok) ctx.fail("a field of a variable kind (\"" + f->name + "\" is a " + f->codec->kind() + ")");
  }
  if (typedIn) {
    // A value typed in: SetField writes it as the field's own kind reads it; checked here on a
    // fresh instance, so that a bad value is a load error at its path.
    PathStep s(ctx, "value");
    // A constant cannot receive anything, so a typed-in value is refused for the action that reads
    // fields.
    if (action->toVariable_) ctx.fail("{\"var\": NAME} or {\"global\": NAME}: GetField stores into a variable");
    // A type that has no create function offers no instance to try the value on, so for it only
    // variables are accepted.
    std::unique_ptr<Describable> scratch = t->create ? t->create() : nullptr;
    if (!scratch) ctx.fail("a variable: " + t->name + " cannot be made to check a value against");
    f->codec->load(j["value"], f->address(scratch.get()), ctx);
    // The JSON is kept, not the value read from it, since writeConstant reads it again into the
    // live component on each write.
    action->constant_ = j["value"];
    // Reports "value" as dealt with here; the other way out of this function returns an empty
    // list.
    return {"value"};
  }
  if (j.contains("value") && !j["value"].is_null()) {
    PathStep s(ctx, "value");
    // Loaded only to learn the variable's kind, and dropped after the check.
    FsmVarAny probe;
    CodecFor<FsmVarAny>::get().load(j["value"], &probe, ctx);
    bool ok;
    // ok needs no test: on this path the value is not typed in, so a field without a variable kind
    // has already failed above.
    VarKind k = kindOfCodec(f->codec, ok);
    if (probe.variable->kind != k)
      ctx.fail(withArticle(k) + " variable, the kind of " + t->name + "." + f->name);
  }
  return {};
}

namespace {

// Reads a checked constant into a field at run time: paths name live objects.
class ConstantContext : public LoadContext {
 public:
  // Throws, so that writeConstant can catch the failure and log it. The path steps below do
  // nothing, because the log line names the component and field instead.
  [[noreturn]] void fail(const std::string& expected) override { throw ContentError(expected); }
  void enter(const std::string&) override {}
  void enter(size_t) override {}
  void leave() override {}
  GameObject* resolvePath(const std::string& path) override { return engine().find(path); }
  int layerByName(const std::string& name) override {
    // A layer name that the settings do not have gives -1.
    auto it = engine().settings.layers.find(name);
    return it == engine().settings.layers.end() ? -1 : it->second;
  }
  // The same JSON went through the same codec while the content loaded, with that context
  // answering, so these questions are not asked a second time.
  bool tagExists(const std::string&) override { return true; }
  bool spriteExists(const std::string&) override { return true; }
  bool audioExists(const std::string&) override { return true; }
  GameObject* currentObject() override { return nullptr; }
  // Nothing runs later to collect deferred checks, so each runs at once, while the catch in
  // writeConstant still surrounds it.
  void defer(std::function<void()> check) override { check(); }
};

}  // namespace

// A component's `enabled` written by name is switched as the enabling actions switch it, so
// that whatever runs the component (a machine's passes, the physics) hears of it.
static bool isEnabledField(Component& c, const FieldInfo& f) { return f.address(&c) == &c.enabled; }

// Other keys next to "var" or "global" do not matter here; such an object is still handed to the
// variable codec.
bool FieldAction::isBinding(const json& j) { return j.is_object() && (j.contains("var") || j.contains("global")); }

// Writes the typed-in value into the live component. Object and component are looked up on each
// call, so with everyFrame the write follows a target that changes.
void FieldAction::writeConstant() {
  Component* c = componentOn(resolve(gameObject), component);
  if (!c) return;
  const FieldInfo* f = c->type().findField(field);
  if (!f) return;
  ConstantContext ctx;
  try {
    if (isEnabledField(*c, *f)) {
      // Read into a local, so that setEnabled makes the change itself instead of finding the flag
      // already overwritten.
      bool on = c->enabled;
      f->codec->load(constant_, &on, ctx);
      c->setEnabled(on);
    } else {
      f->codec->load(constant_, f->address(c), ctx);
    }
    // Comes after the write, and is skipped when the codec throws.
    fieldWritten(*c);
  } catch (const ContentError& e) {
    // A constant that passed at load can still fail here, because its paths are looked up among
    // the live objects. The failure is logged and the machine goes on.
    LogError("SetField: " + component + "." + field + ": " + e.what());
  }
}

static void accessField(FsmStateAction& a, const FsmOwnerDefault& target, const std::string& type,
                        const std::string& fieldName, const FsmVarAny& value, bool toVariable) {
  if (value.IsNone()) return;
  Component* c = componentOn(a.resolve(target), type);
  if (!c) return;
  const FieldInfo* f = c->type().findField(fieldName);
  // Only writes take this way; reading enabled goes through the ordinary copy below.
  if (f && !toVariable && isEnabledField(*c, *f)) {
    bool on = c->enabled;
    // Works on a local because copyField uses the description only for its codec and takes the
    // address separately. If the variable is of another kind, nothing is copied, and the general
    // path below fails in the same way and logs it.
    if (copyField(*f, &on, value.variable, false)) {
      c->setEnabled(on);
      fieldWritten(*c);
      return;
    }
  }
  // A missing field and a field of another kind end in the same error line, and neither side is
  // changed.
  if (!f || !copyField(*f, f->address(c), value.variable, toVariable)) {
    a.LogError((toVariable ? "GetField: " : "SetField: ") + type + "." + fieldName + " does not fit the variable " +
               value.variable->name());
    return;
  }
  // A read changes nothing in the component, so only writes are announced.
  if (!toVariable) fieldWritten(*c);
}

// Gives both field actions the same fields and the same load check, checkFieldAccess; no custom
// dump goes with it.
#define KESTRANE_DESCRIBE_FIELD_ACTION(Name, Doc, Runs, ValueFlags, ValueDoc)      \
  KESTRANE_DESCRIBE(Name, Action) {               \
    return b.doc(Doc).runs(Runs).base(FsmStateAction::Type())         \
        .field("gameObject", &Name::gameObject, "The object that carries the component (default: the machine's own object).")   \
        .field("component", &Name::component, "The component's type name (checked when the content loads).")     \
        .field("field", &Name::field, "The public field's name (checked when the content loads).")             \
        .field("value", &Name::value, ValueFlags, ValueDoc)             \
        .field("everyFrame", &Name::everyFrame, "On: repeat every frame; off: once on enter.")   \
        .custom({checkFieldAccess, nullptr})      \
        .build();                                 \
  }
KESTRANE_DESCRIBE_FIELD_ACTION(GetField, "Reads a public field of a component into a variable.",
                               "On enter, and every frame with everyFrame. Writes value.", kFieldWritten,
                               "Receives the field's value (a variable of the field's kind).")
KESTRANE_DESCRIBE_FIELD_ACTION(SetField, "Writes a public field of a component from a variable or a value typed in.",
                               "On enter, and every frame with everyFrame. Writes the component's field.", kFieldDefault,
                               "The value written: a variable of the field's kind, or a value typed in.")

void FieldAction::Reset() {
  gameObject = FsmOwnerDefault::owner();
  component.clear();
  field.clear();
  value = {};
  // Null is the mark for "no value typed in". A typed-in 0, false or empty string is not null and
  // is therefore written.
  constant_ = nullptr;
  everyFrame = false;
}
void FieldAction::DoWork() {
  // A constant can be present only for SetField, since the load check refuses one for GetField.
  // Otherwise toVariable_ gives the direction of the copy.
  if (!constant_.is_null()) writeConstant();
  else accessField(*this, gameObject, component, field, value, toVariable_);
}

}  // namespace kestrane
