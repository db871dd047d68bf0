/*
 * Finds a list component by owner and reference name and reads its count or one of its values into
 * a variable. Both actions look the list up again on each run and keep no pointer to it between
 * frames. When the lookup fails nothing is stored, so the variable keeps its earlier value.
 */
#include "platform/fsm/actions/list_actions.h"

#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/object_list.h"

namespace kestrane {

void ListAction::Reset() {
  gameObject = FsmOwnerDefault::owner();
  reference = std::string();
  everyFrame = false;
}

ObjectList* ListAction::list() {
  GameObject* o = resolve(gameObject);
  ObjectList* l = ObjectList::Find(o, reference.value());
  return ObjectList::IsValid(l, o, reference.value()) ? l : nullptr;
}

KESTRANE_DESCRIBE(ObjectListCount, Action) {
  return b.doc("Stores the number of values of a list component.")
      .base(FsmStateAction::Type())
      .field("gameObject", &ObjectListCount::gameObject)
      .field("reference", &ObjectListCount::reference)
      .field("count", &ObjectListCount::count)
      .field("everyFrame", &ObjectListCount::everyFrame)
      .build();
}

void ObjectListCount::Reset() {
  ListAction::Reset();
  count = {};
}

void ObjectListCount::DoWork() {
  if (ObjectList* l = list()) count.setValue(l->Count());
}

KESTRANE_DESCRIBE(ObjectListGet, Action) {
  return b.doc("Stores the value at an index of a list component in a variable of its kind.")
      .base(FsmStateAction::Type())
      .field("gameObject", &ObjectListGet::gameObject)
      .field("reference", &ObjectListGet::reference)
      .field("index", &ObjectListGet::index)
      .field("result", &ObjectListGet::result)
      .field("everyFrame", &ObjectListGet::everyFrame)
      .build();
}

void ObjectListGet::Reset() {
  ListAction::Reset();
  index = {};
  result = {};
}

void ObjectListGet::DoWork() {
  ObjectList* l = list();
  // The lookup stands before the test of result, so a missing list is still reported when no
  // variable is bound.
  if (!l || result.IsNone()) return;
  const int i = index.value();
  // For a list of 3 the valid indexes are 0 to 2; -1 and 3 both warn, again on each frame with
  // everyFrame. The test has to precede the cast to size_t below, which would turn -1 into a huge
  // index.
  if (i < 0 || i >= l->Count()) {
    engine().log.warning("ObjectListGet: index " + std::to_string(i) + " is outside the list of " +
                         l->gameObject().path() + " (" + std::to_string(l->Count()) + " values)");
    return;
  }
  const ListValue& v = l->values[static_cast<size_t>(i)];
  if (!storeListValue(v, *result.variable))
    engine().log.warning("ObjectListGet: value " + std::to_string(i) + " of " + l->gameObject().path() + " is " +
                         listValueKindName(v) + ", not " + withArticle(result.variable->kind));
}

}  // namespace kestrane
