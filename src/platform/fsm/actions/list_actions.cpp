/*
 * Reads the size of a list component, or one of its values, into a variable. Both actions go
 * through ListAction::list, which looks the component up by object and reference name at every
 * DoWork; nothing is cached between frames. When the lookup or a check fails, the action returns
 * and the result variable keeps its earlier value.
 */
#include "platform/fsm/actions/list_actions.h"

#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/object_list.h"

namespace kestrane {

// Sets the defaults the list actions share. The overrides call it by name, since an override
// replaces this one and the shared fields would otherwise be left out.
void ListAction::Reset() {
  gameObject = FsmOwnerDefault::owner();
  reference = std::string();
  everyFrame = false;
}

ObjectList* ListAction::list() {
  GameObject* o = resolve(gameObject);
  ObjectList* l = ObjectList::Find(o, reference.value());
  // The pointer goes through IsValid even when Find gave null, because that check reports the
  // reason. Callers need only test for null and log nothing themselves.
  return ObjectList::IsValid(l, o, reference.value()) ? l : nullptr;
}

KESTRANE_DESCRIBE(ObjectListCount, Action) {
  return b.doc("Stores the number of values of a list component.").runs("On enter, and every frame with everyFrame. Writes count.").resultsOnly()
      .base(FsmStateAction::Type())
      .field("gameObject", &ObjectListCount::gameObject, "The object that carries the list (default: the machine's own object).")
      .field("reference", &ObjectListCount::reference, "The list's reference name (empty: the first list on the object).")
      .field("count", &ObjectListCount::count, kFieldWritten, "Receives the number of values.")
      .field("everyFrame", &ObjectListCount::everyFrame, "On: repeat every frame; off: once on enter.")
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
  return b.doc("Stores the value at an index of a list component in a variable of its kind.").runs("On enter, and every frame with everyFrame. Writes result (an index outside the list, or a value of another kind, writes nothing and warns).").resultsOnly()
      .base(FsmStateAction::Type())
      .field("gameObject", &ObjectListGet::gameObject, "The object that carries the list (default: the machine's own object).")
      .field("reference", &ObjectListGet::reference, "The list's reference name (empty: the first list on the object).")
      .field("index", &ObjectListGet::index, "Which value, from 0.")
      .field("result", &ObjectListGet::result, kFieldWritten, "Receives the value: a variable of the value's kind.")
      .field("everyFrame", &ObjectListGet::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void ObjectListGet::Reset() {
  ListAction::Reset();
  index = {};
  result = {};
}

void ObjectListGet::DoWork() {
  ObjectList* l = list();
  // The list is looked up before result is tested, so a wrong list is reported even when there is
  // no variable to fill.
  if (!l || result.IsNone()) return;
  const int i = index.value();
  // Tested as an int, before the cast to size_t below would turn -1 into a huge index. A list of 3
  // values accepts 0 to 2, and an empty list accepts none.
  if (i < 0 || i >= l->Count()) {
    engine().log.warning("ObjectListGet: index " + std::to_string(i) + " is outside the list of " +
                         l->gameObject().path() + " (" + std::to_string(l->Count()) + " values)");
    return;
  }
  const ListValue& v = l->values[static_cast<size_t>(i)];
  // storeListValue answers false when the variable cannot take a value of this kind.
  if (!storeListValue(v, *result.variable))
    engine().log.warning("ObjectListGet: value " + std::to_string(i) + " of " + l->gameObject().path() + " is " +
                         listValueKindName(v) + ", not " + withArticle(result.variable->kind));
}

}  // namespace kestrane
