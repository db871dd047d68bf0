/*
 * Translates references, event lists and curves between the JSON of content and engine values.
 * Reading turns paths and names into objects, types and operations and checks them at once, so
 * that a mistake is told at load; dumping writes a form that the same codec reads back. The codecs
 * are static objects handed out by reference. An event list goes further: its calls keep names and
 * constant arguments, and Invoke() looks up the component and the operation again at the moment of
 * the call.
 */
#include "platform/engine/references.h"

#include <algorithm>

#include "platform/engine/closest_name.h"
#include "platform/engine/engine.h"

namespace kestrane {

namespace {

json dumpObject(const GameObject* o) { return o ? json(o->path()) : json(nullptr); }

// The code after a fail() here and below relies on fail() not returning: it goes on to use the
// value as if the check had passed.
GameObject* readObject(const json& j, LoadContext& c) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) c.fail("an object path or null");
  return c.resolvePath(j.get<std::string>());
}

class ObjectRefCodec : public FieldCodec {
 public:
  std::string kind() const override { return "object reference"; }
  void load(const json& j, void* f, LoadContext& c) const override {
    *static_cast<Ref<GameObject>*>(f) = readObject(j, c);
  }
  json dump(const void* f) const override { return dumpObject(static_cast<const Ref<GameObject>*>(f)->get()); }
};

// One class serves references to all component types: the field comes as a void pointer, and the
// two functions given at construction know its real Ref type, so they have to match the field that
// the codec is used for.
class ComponentRefCodec : public FieldCodec {
 public:
  ComponentRefCodec(const TypeInfo& t, void (*a)(void*, Component*), Component* (*r)(const void*))
      : wanted_(t), assign_(a), read_(r) {}
  std::string kind() const override { return "reference to a " + wanted_.name; }
  void load(const json& j, void* f, LoadContext& c) const override {
    if (j.is_null()) {
      assign_(f, nullptr);
      return;
    }
    if (!j.is_object() || !j.contains("object") || !j["object"].is_string())
      c.fail("{\"object\": PATH, \"component\": TYPE} or null");
    // An unknown key is an error, so that a misspelt "component" is not silently read as the
    // wanted type.
    for (auto& [k, v] : j.items())
      if (k != "object" && k != "component") {
        PathStep s(c, k);
        c.fail("only the keys \"object\" and \"component\"");
      }
    // Without "component" the field's own type is looked for; a type named there may be that type
    // or one derived from it.
    std::string typeName = wanted_.name;
    if (j.contains("component")) {
      PathStep s(c, "component");
      if (!j["component"].is_string()) c.fail("a component type name");
      typeName = j["component"].get<std::string>();
    }
    const TypeInfo* t = TypeRegistry::instance().find(typeName);
    // Two mistakes end here. An unknown type name gets a suggestion from the types that would fit;
    // a known type of the wrong kind gets none, since its spelling is right.
    if (!t || !t->isA(wanted_)) {
      PathStep s(c, "component");
      std::vector<std::string> fitting;
      for (const TypeInfo* k : TypeRegistry::instance().all())
        if (k->isA(wanted_)) fitting.push_back(k->name);
      c.fail("a component type that is a " + wanted_.name + (t ? "" : didYouMean(typeName, fitting)));
    }
    GameObject* o;
    {
      // The step ends with this block, so that an object lacking the component is reported for the
      // reference as a whole, not for its "object" key.
      PathStep s(c, "object");
      o = c.resolvePath(j["object"].get<std::string>());
    }
    Component* comp = o->GetComponent(*t);
    if (!comp) c.fail("an object that has a " + t->name + " (\"" + o->path() + "\" has none)");
    assign_(f, comp);
  }
  // Writes the component's own type, which may be narrower than the wanted one, so that loading
  // asks for that type again.
  json dump(const void* f) const override {
    Component* comp = read_(f);
    if (!comp) return nullptr;
    return json{{"object", comp->gameObject().path()}, {"component", comp->type().name}};
  }

 private:
  const TypeInfo& wanted_;
  void (*assign_)(void*, Component*);
  Component* (*read_)(const void*);
};

}  // namespace

const FieldCodec& CodecFor<Ref<GameObject>>::get() {
  static const ObjectRefCodec c;
  return c;
}

const FieldCodec& componentRefCodec(const TypeInfo& wanted, void (*assign)(void*, Component*),
                                    Component* (*read)(const void*)) {
  // One codec per wanted type, made on first use and kept for the run.
  static std::vector<std::unique_ptr<ComponentRefCodec>> made;
  // Runs parallel to `made`: the codec for keys[i] is made[i], so both grow together. Types are
  // compared by address, which takes one TypeInfo object per type. The codecs are held by pointer
  // because references to them are handed out and must stay valid when the vector grows.
  static std::vector<const TypeInfo*> keys;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == &wanted) return *made[i];
  keys.push_back(&wanted);
  made.push_back(std::make_unique<ComponentRefCodec>(wanted, assign, read));
  return *made.back();
}

// Written just like an object reference: the value keeps the object, and the transform is asked of
// it on each get().
const FieldCodec& CodecFor<TransformRef>::get() {
  static const SimpleCodec<TransformRef> c(
      "transform reference", [](const json& j, TransformRef& v, LoadContext& ctx) { v.object = readObject(j, ctx); },
      [](const TransformRef& v) -> json { return dumpObject(v.object.get()); });
  return c;
}

const FieldCodec& CodecFor<LayerMask>::get() {
  static const SimpleCodec<LayerMask> c(
      "layer mask",
      [](const json& j, LayerMask& v, LoadContext& ctx) {
        // Layers are added bit by bit below, so the mask has to start empty. For example, [0, 3]
        // gives 1 | 8 = 9, which is dumped as {"mask": 9}; an empty array gives no layers.
        v.value = 0;
        if (j.is_object()) {
          if (j.size() != 1 || !j.contains("mask") || !j["mask"].is_number_integer())
            ctx.fail("{\"mask\": N} or an array of layers");
          // Read as a signed 64-bit number and cut to the low 32 bits, so that -1 means all 32
          // layers.
          v.value = static_cast<uint32_t>(j["mask"].get<int64_t>());
          return;
        }
        if (!j.is_array()) ctx.fail("an array of layer numbers or names, or {\"mask\": N}");
        for (size_t i = 0; i < j.size(); ++i) {
          PathStep s(ctx, i);
          // Stays -1 for an element that is neither a number nor a string, so the range check
          // below catches that case too. The check has to come before the shift, which is
          // undefined for counts outside 0 to 31.
          int layer = -1;
          if (j[i].is_number_integer()) layer = j[i].get<int>();
          else if (j[i].is_string()) layer = ctx.layerByName(j[i].get<std::string>());
          if (layer < 0 || layer > 31) ctx.fail("a layer number 0-31 or a layer name from project.json");
          v.value |= 1u << layer;
        }
      },
      [](const LayerMask& v) -> json { return json{{"mask", v.value}}; });
  return c;
}

const FieldCodec& CodecFor<SpriteRef>::get() {
  static const SimpleCodec<SpriteRef> c(
      "sprite",
      [](const json& j, SpriteRef& v, LoadContext& ctx) {
        // null clears the name rather than leaving it, since the field may already hold one.
        if (j.is_null()) { v.name.clear(); return; }
        if (!j.is_string()) ctx.fail("the name of a sprite in sprites/ (or \"circle\", \"square\"), or null");
        const std::string& name = j.get_ref<const std::string&>();
        if (!ctx.spriteExists(name)) {
          std::vector<std::string> known = ctx.spriteNames();
          ctx.fail("the name of a sprite in sprites/ (or \"circle\", \"square\"), or null (there is no sprites/" + name +
                   ".png); sprites: " + nameList(known) + didYouMean(name, known));
        }
        v.name = j.get<std::string>();
      },
      [](const SpriteRef& v) -> json { return v.isNone() ? json(nullptr) : json(v.name); });
  return c;
}

const FieldCodec& CodecFor<AudioClipRef>::get() {
  static const SimpleCodec<AudioClipRef> c(
      "audio clip",
      [](const json& j, AudioClipRef& v, LoadContext& ctx) {
        if (j.is_null()) { v.name.clear(); return; }
        if (!j.is_string()) ctx.fail("the name of an audio clip in audio/, or null");
        const std::string name = j.get<std::string>();
        if (!ctx.audioExists(name)) {
          std::vector<std::string> known = ctx.audioNames();
          ctx.fail("the name of an audio clip in audio/, or null (there is no audio/" + name + ".wav); clips: " +
                   nameList(known) + didYouMean(name, known));
        }
        // An empty answer means that the clip was loaded. Loading it here makes an unreadable file
        // an error of the content that names it, and the field takes the name after both checks
        // have passed.
        if (std::string why = ctx.loadAudioClip(name); !why.empty()) ctx.fail("an audio clip that can be read (" + why + ")");
        v.name = name;
      },
      [](const AudioClipRef& v) -> json { return v.isNone() ? json(nullptr) : json(v.name); });
  return c;
}

// ---- event lists ----------------------------------------------------------------------

std::string operationName(const TypeInfo& type, const MethodInfo& m) { return type.name + "." + m.signature(); }

// With two arguments wanted and one given, the text reads "2 arguments for
// CameraShake.ShakeCamera(float, float) (1 given)".
void checkArgumentCount(const TypeInfo& type, const MethodInfo& m, size_t given, LoadContext& ctx) {
  if (given == m.args.size()) return;
  size_t n = m.args.size();
  ctx.fail(std::to_string(n) + (n == 1 ? " argument" : " arguments") + " for " + operationName(type, m) + " (" +
           std::to_string(given) + " given)");
}

void ConstantArguments::load(const json* j, const TypeInfo& type, const MethodInfo& m, LoadContext& ctx) {
  values_.clear();
  static const json none = json::array();
  // Left out "args" count as an empty array: right for an operation without arguments, and a count
  // error for one that takes some.
  if (!j) j = &none;
  PathStep s(ctx, "args");
  if (!j->is_array()) ctx.fail("an array of the arguments of " + operationName(type, m));
  // Has to come before the loop, which uses the index of a value as the index into m.args.
  checkArgumentCount(type, m, j->size(), ctx);
  for (size_t i = 0; i < j->size(); ++i) {
    PathStep is(ctx, i);
    const json& v = (*j)[i];
    // The kind is checked here, before the shared readers see the value, so that the error can
    // name the operation and the argument, counted from 1.
    auto expect = [&](const char* what) {
      ctx.fail(std::string(what) + " for argument " + std::to_string(i + 1) + " of " + operationName(type, m));
    };
    switch (m.args[i]) {
      case ValueKind::Bool:
        if (!v.is_boolean()) expect("true or false");
        values_.emplace_back(v.get<bool>());
        break;
      case ValueKind::Int:
        if (!v.is_number_integer()) expect("an integer");
        values_.emplace_back(readInt(v, ctx));
        break;
      case ValueKind::Float:
        // Whole numbers pass as well, so content may write 2 for 2.0; the Int case above does not
        // take 2.0.
        if (!v.is_number()) expect("a number");
        values_.emplace_back(readFloat(v, ctx));
        break;
      case ValueKind::String:
        if (!v.is_string()) expect("a string");
        values_.emplace_back(v.get<std::string>());
        break;
      case ValueKind::Vector2:
        if (!v.is_array() || v.size() != 2) expect("[x, y]");
        values_.emplace_back(readVector2(v, ctx));
        break;
      case ValueKind::Vector3:
        if (!v.is_array() || v.size() != 3) expect("[x, y, z]");
        values_.emplace_back(readVector3(v, ctx));
        break;
      case ValueKind::Color:
        if (!v.is_array() || v.size() != 4) expect("[r, g, b, a]");
        values_.emplace_back(readColor(v, ctx));
        break;
      case ValueKind::GameObject:
        if (!v.is_null() && !v.is_string()) expect("an object path or null");
        // Kept as a Ref, not as a bare pointer: call() asks it for the object each time.
        values_.emplace_back(Ref<GameObject>(readObject(v, ctx)));
        break;
      case ValueKind::Void:
      case ValueKind::Other:
        expect("no value");  // described operations take only value kinds
    }
  }
}

json ConstantArguments::dump() const {
  json out = json::array();
  for (const Value& v : values_)
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, Ref<GameObject>>) out.push_back(dumpObject(x.get()));
          else out.push_back(CodecFor<T>::get().dump(&x));
        },
        v);
  return out;
}

void ConstantArguments::call(const MethodInfo& m, Describable* d) const {
  // Guards the arrays below and the operation: with a count that differs from what it takes, as
  // after a load that failed midway, nothing is called.
  if (values_.size() != m.args.size()) return;
  void* args[MethodInfo::kMaxArgs];
  GameObject* objects[MethodInfo::kMaxArgs];
  for (size_t i = 0; i < values_.size(); ++i) {
    // The operation receives its arguments by value or by const reference: the constants stay
    // as the content wrote them.
    Value& v = const_cast<Value&>(values_[i]);
    // An operation gets a pointer to each argument. For an object the argument is itself a
    // GameObject pointer, so that pointer is put in `objects` and its address is passed; both
    // arrays must live until m.call returns.
    if (auto* o = std::get_if<Ref<GameObject>>(&v)) {
      objects[i] = o->get();
      args[i] = &objects[i];
    } else {
      args[i] = std::visit([](auto& x) -> void* { return &x; }, v);
    }
  }
  m.call(d, args, nullptr);
}

// Runs the calls in list order, and one that cannot be made does not stop the rest. A call whose
// object is gone is skipped silently; a missing component, or a type name the registry does not
// know, leaves a warning.
void EventList::Invoke() const {
  for (const EventCall& call : calls) {
    GameObject* o = call.object.get();
    if (!o) continue;
    // The method name decides the form: when it is empty, the call is an event, which is dropped
    // if no route has been set.
    if (!call.method.empty()) {
      const TypeInfo* t = TypeRegistry::instance().find(call.component);
      Component* c = t ? o->GetComponent(*t) : nullptr;
      const MethodInfo* m = t ? t->findMethod(call.method) : nullptr;
      if (c && m) call.args.call(*m, c);
      else if (!c) engine().log.warning("Missing component: " + call.component + " on: " + o->name);
    } else if (const auto send = TypeRegistry::instance().eventRoute().send) {
      send(o, call.fsm, call.event);
    }
  }
}

namespace {

// The two forms of a call, as content writes them.
constexpr const char* kCallShape =
    "{\"object\": PATH, \"component\": TYPE, \"method\": NAME, \"args\": [...]} or {\"object\": PATH, "
    "\"fsm\": NAME, \"event\": NAME}";

bool keyOfForm(const std::string& k, bool method) {
  return k == "object" || (method ? (k == "component" || k == "method" || k == "args") : (k == "fsm" || k == "event"));
}

// The call's form (true: an operation), once its keys are those of one form, each a string
// but the arguments.
bool readCallForm(const json& e, LoadContext& ctx) {
  if (!e.is_object() || !e.contains("object") || !e["object"].is_string()) ctx.fail(kCallShape);
  const bool method = e.contains("method"), event = e.contains("event");
  // Equal means that both keys are there or neither is; a call needs exactly one of them to tell
  // its form.
  if (method == event) ctx.fail(kCallShape);
  for (auto& [k, val] : e.items()) {
    PathStep ks(ctx, k);
    if (!keyOfForm(k, method)) ctx.fail(std::string("only the keys of ") + kCallShape);
    // "args" is let through here because ConstantArguments::load checks it against the operation's
    // signature.
    if (!val.is_string() && k != "args") ctx.fail("a string");
  }
  return method;
}

// An operation of a component type of the registry, with its arguments for that operation.
void readOperationCall(const json& e, EventCall& call, LoadContext& ctx) {
  call.component = e.value("component", "");
  call.method = e["method"].get<std::string>();
  // The type and the operation are checked now, though the call keeps their names alone. Whether
  // the object has such a component is not asked here; Invoke() finds that out.
  const TypeInfo* t = TypeRegistry::instance().find(call.component);
  if (!t) {
    PathStep cs(ctx, "component");
    ctx.fail("a component type name" +
             didYouMean(call.component, TypeRegistry::instance().placeableNames(TypeCategory::Component)));
  }
  const MethodInfo* m = t->findMethod(call.method);
  if (!m) {
    PathStep ms(ctx, "method");
    std::vector<std::string> known = t->methodNames();
    ctx.fail("an operation of " + t->name + " (\"" + call.method + "\" is none; operations: " + nameList(known) + ")" +
             didYouMean(call.method, known));
  }
  call.args.load(e.contains("args") ? &e["args"] : nullptr, *t, *m, ctx);
}

// An event for the receivers the event route knows on the object; a receiver named there is
// checked once the scene is loaded, since those of other objects may not exist yet.
void readEventCall(const json& e, EventCall& call, LoadContext& ctx) {
  call.fsm = e.value("fsm", "");
  call.event = e["event"].get<std::string>();
  const auto has = TypeRegistry::instance().eventRoute().has;
  // Without a receiver's name, or without a route that can answer, there is nothing to check
  // later.
  if (call.fsm.empty() || !has) return;
  PathStep fs(ctx, "fsm");
  // Runs after this function has returned, so the object and the name are copied into it. The
  // context is held by reference and must still exist when the deferred checks run.
  ctx.defer([obj = call.object, name = call.fsm, has, &ctx] {
    if (!has(obj.get(), name))
      ctx.fail("a machine named \"" + name + "\" on \"" + (obj ? obj->path() : std::string()) + "\"");
  });
}

EventCall readCall(const json& e, LoadContext& ctx) {
  const bool method = readCallForm(e, ctx);
  EventCall call;
  {
    PathStep os(ctx, "object");
    // Comes before the two readers, because readEventCall copies call.object into its deferred
    // check.
    call.object = ctx.resolvePath(e["object"].get<std::string>());
  }
  if (method) readOperationCall(e, call, ctx);
  else readEventCall(e, call, ctx);
  return call;
}

json dumpCall(const EventCall& c) {
  json e{{"object", dumpObject(c.object.get())}};
  if (!c.method.empty()) {
    e["component"] = c.component;
    e["method"] = c.method;
    // Left out when there are none, which loading reads as an empty list again.
    if (!c.args.empty()) e["args"] = c.args.dump();
  } else {
    e["fsm"] = c.fsm;
    e["event"] = c.event;
  }
  return e;
}

void loadEventList(const json& j, EventList& v, LoadContext& ctx) {
  v.calls.clear();
  // A value that is not an array fails the field as a whole, unlike a bad call inside the array.
  if (!j.is_array()) ctx.fail("an array of calls");
  // Each call is read on its own: a bad one is left out.
  for (size_t i = 0; i < j.size(); ++i) ctx.attempt([&] {
    PathStep s(ctx, i);
    // The call is added once it has been read completely, so a failure leaves no half-filled entry
    // in the list.
    v.calls.push_back(readCall(j[i], ctx));
  });
}

json dumpEventList(const EventList& v) {
  json out = json::array();
  for (const EventCall& c : v.calls) out.push_back(dumpCall(c));
  return out;
}

}  // namespace

const FieldCodec& CodecFor<EventList>::get() {
  static const SimpleCodec<EventList> c("event list", &loadEventList, &dumpEventList);
  return c;
}

// ---- curves ---------------------------------------------------------------------------

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t. The returns above leave t strictly between the first and
  // last times, so both this key and the one before it exist. Where keys share a time the curve
  // jumps: with times 0, 1, 1, 2 and t = 1, `a` is the second key at 1, while just before 1 the
  // first one is the target.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence their factor dt. From
  // value 0 at time 0 to value 10 at time 2 with flat tangents, t = 0.5 gives s = 0.25 and h01 =
  // 0.15625, so the result is 1.5625.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Builds the curve apart and returns it when complete, so a failed read leaves the codec's field
// as it was. An empty "keys" array is accepted.
AnimationCurve readCurve(const json& j, LoadContext& c) {
  const char* shape = "{\"keys\": [[time, value, inTangent, outTangent], ...]}";
  if (!j.is_object() || j.size() != 1 || !j.contains("keys") || !j["keys"].is_array()) c.fail(shape);
  AnimationCurve curve;
  PathStep ks(c, "keys");
  const json& keys = j["keys"];
  for (size_t i = 0; i < keys.size(); ++i) {
    PathStep s(c, i);
    const json& k = keys[i];
    if (!k.is_array() || k.size() != 4) c.fail("[time, value, inTangent, outTangent]");
    float f[4];
    for (size_t n = 0; n < 4; ++n) {
      PathStep at(c, n);
      f[n] = readFloat(k[n], c);
    }
    // Equal times are allowed, as they make a jump; an earlier time would break the binary search
    // in Evaluate().
    if (!curve.keys.empty() && f[0] < curve.keys.back().time) c.fail("keys in order of time");
    curve.keys.push_back({f[0], f[1], f[2], f[3]});
  }
  return curve;
}

// The order of the four numbers is the one readCurve takes them in; change both together.
json dumpCurve(const AnimationCurve& curve) {
  json keys = json::array();
  for (const Keyframe& k : curve.keys)
    keys.push_back({dumpFloat(k.time), dumpFloat(k.value), dumpFloat(k.inTangent), dumpFloat(k.outTangent)});
  return json{{"keys", keys}};
}

const FieldCodec& CodecFor<AnimationCurve>::get() {
  static const SimpleCodec<AnimationCurve> c(
      "curve", [](const json& j, AnimationCurve& v, LoadContext& ctx) { v = readCurve(j, ctx); },
      [](const AnimationCurve& v) -> json { return dumpCurve(v); });
  return c;
}

}  // namespace kestrane
