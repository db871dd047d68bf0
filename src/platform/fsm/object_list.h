#pragma once
// A list component: an ordered list of values of any variable kind (the game keeps objects in
// it), found on its object by reference name, so that one object may carry several lists.
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/fsm/variables.h"

namespace kestrane {

// One value of a list; written in content as {KIND: VALUE} (the kinds of variables), or null.
using ListValue = std::variant<std::monostate, float, int, bool, std::string, Vector2, Vector3, Color, Ref<GameObject>>;
KESTRANE_DECLARE_CODEC(ListValue);

class ObjectList final : public Component {
  KESTRANE_TYPE(ObjectList)
 public:
  std::string referenceName;
  std::vector<ListValue> values;

  ObjectList() { setHooks(0); }

  // The live list on `o` whose reference name is `reference`; an empty reference gives the
  // first list. None when there is no such list.
  static ObjectList* Find(GameObject* o, const std::string& reference);
  // Whether `list` can be used; when it cannot, logs why, naming the object and reference the
  // caller looked on.
  static bool IsValid(const ObjectList* list, const GameObject* on, const std::string& reference);

  int Count() const { return static_cast<int>(values.size()); }
  void Clear() { values.clear(); }
  void Add(const ListValue& v);
  void AddObject(GameObject* o);
};

// Copies a list value into a variable of the same kind (a game-object variable tells its
// subscribers); false when the kinds differ.
bool storeListValue(const ListValue& v, VariableBase& into);
// "gameObject", "int", ..., or "nothing".
const char* listValueKindName(const ListValue& v);

}  // namespace kestrane
