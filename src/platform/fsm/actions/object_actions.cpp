#include "platform/fsm/actions/object_actions.h"

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

// ---- positions and objects ------------------------------------------------------------------

#define KESTRANE_DESCRIBE_POSITION(Name)            \
  KESTRANE_DESCRIBE(Name, Action) {                 \
    return b.base(FsmStateAction::Type())           \
        .field("gameObject", &Name::gameObject)     \
        .field("vector", &Name::vector)             \
        .field("space", &Name::space)               \
        .field("everyFrame", &Name::everyFrame)     \
        .build();                                   \
  }
KESTRANE_DESCRIBE_POSITION(GetPosition)
KESTRANE_DESCRIBE_POSITION(SetPosition)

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
  return b.base(FsmStateAction::Type())
      .field("gameObject", &Translate::gameObject)
      .field("vector", &Translate::vector)
      .field("space", &Translate::space)
      .field("perSecond", &Translate::perSecond)
      .field("everyFrame", &Translate::everyFrame)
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
  if (perSecond) d *= Time::deltaTime();
  Transform& t = o->transform();
  if (space == Space::World) t.setPosition(t.position() + d);
  else t.setLocalPosition(t.localPosition() + t.localRotation() * d);
}

KESTRANE_DESCRIBE(ActivateGameObject, Action) {
  return b.base(FsmStateAction::Type())
      .field("gameObject", &ActivateGameObject::gameObject)
      .field("activate", &ActivateGameObject::activate)
      .build();
}
void ActivateGameObject::Reset() {
  gameObject = FsmOwnerDefault::owner();
  activate = true;
}
void ActivateGameObject::OnEnter() {
  Finish();
  if (GameObject* o = resolve(gameObject)) o->SetActive(activate.value());
}

KESTRANE_DESCRIBE(DestroyObject, Action) {
  return b.base(FsmStateAction::Type()).field("gameObject", &DestroyObject::gameObject).build();
}
void DestroyObject::Reset() { gameObject = FsmOwnerDefault::owner(); }
void DestroyObject::OnEnter() {
  Finish();
  engine().destroy(resolve(gameObject));
}

// ---- operations and fields by name ----------------------------------------------------------

// The component type a "component" string names, checked while the content loads.
static const TypeInfo* componentTypeNamed(const json& j, LoadContext& ctx) {
  if (!j.contains("component")) ctx.fail("a \"component\" type name");
  PathStep s(ctx, "component");
  const json& c = j["component"];
  const TypeInfo* t = c.is_string() ? TypeRegistry::instance().find(c.get<std::string>()) : nullptr;
  if (!t || t->category != TypeCategory::Component) ctx.fail("the name of a component type");
  return t;
}

// Finds the component of that type on the object, or warns the way the caching base does.
static Component* componentOn(GameObject* o, const std::string& typeName) {
  if (!o) return nullptr;
  const TypeInfo* t = TypeRegistry::instance().find(typeName);
  Component* c = t ? o->GetComponent(*t) : nullptr;
  if (!c) engine().log.warning("Missing component: " + typeName + " on: " + o->name);
  return c;
}

KESTRANE_DESCRIBE(CallMethod, Action) {
  return b.base(FsmStateAction::Type())
      .field("gameObject", &CallMethod::gameObject)
      .field("component", &CallMethod::component)
      .field("method", &CallMethod::method)
      .custom({[](Describable*, const json& j, LoadContext& ctx) -> std::vector<std::string> {
                 const TypeInfo* t = componentTypeNamed(j, ctx);
                 PathStep s(ctx, "method");
                 if (!j.contains("method") || !j["method"].is_string() || !t->findMethod(j["method"].get<std::string>()))
                   ctx.fail("the name of an operation of " + t->name);
                 return {};
               },
               nullptr})
      .build();
}
void CallMethod::Reset() {
  gameObject = FsmOwnerDefault::owner();
  component.clear();
  method.clear();
}
void CallMethod::OnEnter() {
  Finish();
  if (Component* c = componentOn(resolve(gameObject), component)) c->type().invoke(c, method);
}

// Copies between a described field and a variable of the same kind.
template <class T>
static bool copyAs(const FieldInfo& f, void* field, VariableBase* var, bool toVariable) {
  if (f.codec != &CodecFor<T>::get() || var->kind != VarKindOf<T>::kind) return false;
  auto* v = static_cast<Variable<T>*>(var);
  if (toVariable) v->set(*static_cast<T*>(field));
  else *static_cast<T*>(field) = v->value;
  return true;
}

static bool copyField(const FieldInfo& f, void* field, VariableBase* var, bool toVariable) {
  return copyAs<float>(f, field, var, toVariable) || copyAs<int>(f, field, var, toVariable) ||
         copyAs<bool>(f, field, var, toVariable) || copyAs<std::string>(f, field, var, toVariable) ||
         copyAs<Vector2>(f, field, var, toVariable) || copyAs<Vector3>(f, field, var, toVariable) ||
         copyAs<Color>(f, field, var, toVariable) || copyAs<Ref<GameObject>>(f, field, var, toVariable) ||
         copyAs<AnimationCurve>(f, field, var, toVariable);
}

static VarKind kindOfCodec(const FieldCodec* c, bool& ok) {
  ok = true;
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
static std::vector<std::string> checkFieldAccess(Describable* d, const json& j, LoadContext& ctx) {
  const TypeInfo* t = componentTypeNamed(j, ctx);
  const FieldInfo* f = nullptr;
  {
    PathStep s(ctx, "field");
    if (!j.contains("field") || !j["field"].is_string() || !(f = t->findField(j["field"].get<std::string>())))
      ctx.fail("the name of a field of " + t->name);
    bool ok;
    kindOfCodec(f->codec, ok);
    if (!ok) ctx.fail("a field of a variable kind (\"" + f->name + "\" is a " + f->codec->kind() + ")");
  }
  if (j.contains("value") && !j["value"].is_null()) {
    PathStep s(ctx, "value");
    FsmVarAny probe;
    CodecFor<FsmVarAny>::get().load(j["value"], &probe, ctx);
    bool ok;
    VarKind k = kindOfCodec(f->codec, ok);
    if (probe.variable->kind != k)
      ctx.fail(withArticle(k) + " variable, the kind of " + t->name + "." + f->name);
  }
  (void)d;
  return {};
}

static void accessField(FsmStateAction& a, const FsmOwnerDefault& target, const std::string& type,
                        const std::string& fieldName, const FsmVarAny& value, bool toVariable) {
  if (value.IsNone()) return;
  Component* c = componentOn(a.resolve(target), type);
  if (!c) return;
  const FieldInfo* f = c->type().findField(fieldName);
  if (!f || !copyField(*f, f->address(c), value.variable, toVariable))
    a.LogError((toVariable ? "GetField: " : "SetField: ") + type + "." + fieldName + " does not fit the variable " +
               value.variable->name());
}

#define KESTRANE_DESCRIBE_FIELD_ACTION(Name)      \
  KESTRANE_DESCRIBE(Name, Action) {               \
    return b.base(FsmStateAction::Type())         \
        .field("gameObject", &Name::gameObject)   \
        .field("component", &Name::component)     \
        .field("field", &Name::field)             \
        .field("value", &Name::value)             \
        .field("everyFrame", &Name::everyFrame)   \
        .custom({checkFieldAccess, nullptr})      \
        .build();                                 \
  }
KESTRANE_DESCRIBE_FIELD_ACTION(GetField)
KESTRANE_DESCRIBE_FIELD_ACTION(SetField)

void FieldAction::Reset() {
  gameObject = FsmOwnerDefault::owner();
  component.clear();
  field.clear();
  value = {};
  everyFrame = false;
}
void FieldAction::DoWork() { accessField(*this, gameObject, component, field, value, toVariable_); }

}  // namespace kestrane
