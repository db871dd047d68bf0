/*
 * Finds list components on an object, copies single list values into typed variables, and reads
 * and writes those values as content. A ListValue is a variant, and its position in the variant
 * ties the parts together: it selects the kind name, and the held type decides which variable kind
 * can take the value. The codec at the end turns {KIND: VALUE} into that variant and back with the
 * codec of the held type. Nothing here converts between kinds.
 */
#include "platform/fsm/object_list.h"

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace kestrane {

KESTRANE_DESCRIBE(ObjectList, Component) {
  return b.doc("An ordered list of values of any variable kind, found on its object by reference name; the game keeps objects in it.")
      .base(Component::Type())
      .field("referenceName", &ObjectList::referenceName, "The name actions find this list by (one object may carry several lists).")
      .field("values", &ObjectList::values, "The values, in order, each {KIND: VALUE} or null.")
      .build();
}

// Goes through the components in order, so when two live lists share a reference name the earlier
// one wins.
ObjectList* ObjectList::Find(GameObject* o, const std::string& reference) {
  if (!o) return nullptr;
  for (const auto& c : o->components()) {
    auto* list = dynamic_cast<ObjectList*>(c.get());
    if (list && list->alive() && (reference.empty() || list->referenceName == reference)) return list;
  }
  return nullptr;
}

void ObjectList::Add(const ListValue& v) { values.push_back(v); }

// Names the alternative outright, because a raw pointer could also convert to bool, which is
// another alternative of ListValue.
void ObjectList::AddObject(GameObject* o) { values.emplace_back(std::in_place_type<Ref<GameObject>>, o); }

bool ObjectList::IsValid(const ObjectList* list, const GameObject* on, const std::string& reference) {
  if (list && list->alive()) return true;
  std::string where = on ? on->path() : std::string("no object");
  // An empty reference leaves its part out of the message; "Balls" gives: ObjectList: no list with
  // reference "Balls" on, then the object's path.
  engine().log.error("ObjectList: no list" + (reference.empty() ? std::string() : " with reference \"" + reference + "\"") +
                     " on " + where);
  return false;
}

namespace {

template <class T>
bool storeAs(const T& value, VariableBase& into) {
  // Must come before the cast, which checks nothing itself. An int 3 offered to a float variable
  // is refused and the variable stays as it was.
  if (into.kind != VarKindOf<T>::kind) return false;
  static_cast<Variable<T>&>(into).set(value);
  return true;
}

// The kind names content writes, in the order of the alternatives.
constexpr const char* kKindNames[] = {"nothing", "float", "int", "bool", "string", "vector2", "vector3", "color", "gameObject"};

template <class T>
ListValue readAs(const json& j, LoadContext& ctx) {
  T v{};
  CodecFor<T>::get().load(j, &v, ctx);
  return v;
}

}  // namespace

// kKindNames has to keep the order of ListValue's alternatives: an int is alternative 2 and gives
// "int".
const char* listValueKindName(const ListValue& v) { return kKindNames[v.index()]; }

bool storeListValue(const ListValue& v, VariableBase& into) {
  return std::visit(
      [&](const auto& value) -> bool {
        using T = std::decay_t<decltype(value)>;
        // An empty value matches no variable; deciding this at compile time keeps storeAs from
        // being built for monostate.
        if constexpr (std::is_same_v<T, std::monostate>) return false;
        else return storeAs<T>(value, into);
      },
      v);
}

const FieldCodec& CodecFor<ListValue>::get() {
  static const SimpleCodec<ListValue> c(
      "list value",
      [](const json& j, ListValue& v, LoadContext& ctx) {
        // Cleared first, so null in content empties a value that held something before.
        v = std::monostate{};
        if (j.is_null()) return;
        const char* shape = "null or one key naming the kind: float, int, bool, string, vector2, vector3, color, gameObject";
        if (!j.is_object() || j.size() != 1) ctx.fail(shape);
        const std::string& kind = j.begin().key();
        const json& value = j.begin().value();
        PathStep s(ctx, kind);
        // The names tested here must stay the same as those in kKindNames, which the dump writes:
        // {"int": 3} loads as alternative 2 and dumps under "int" again.
        if (kind == "float") v = readAs<float>(value, ctx);
        else if (kind == "int") v = readAs<int>(value, ctx);
        else if (kind == "bool") v = readAs<bool>(value, ctx);
        else if (kind == "string") v = readAs<std::string>(value, ctx);
        else if (kind == "vector2") v = readAs<Vector2>(value, ctx);
        else if (kind == "vector3") v = readAs<Vector3>(value, ctx);
        else if (kind == "color") v = readAs<Color>(value, ctx);
        else if (kind == "gameObject") v = readAs<Ref<GameObject>>(value, ctx);
        else ctx.fail(shape);
      },
      [](const ListValue& v) -> json {
        if (v.index() == 0) return nullptr;
        return std::visit(
            [&](const auto& value) -> json {
              using T = std::decay_t<decltype(value)>;
              if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
              else return json{{kKindNames[v.index()], CodecFor<T>::get().dump(&value)}};
            },
            v);
      });
  return c;
}

}  // namespace kestrane
