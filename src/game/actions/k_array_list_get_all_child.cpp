/*
 * Rebuilds a list component from the object tree below a parent. OnEnter looks the list up afresh
 * and hands the parent to getAllChilds, which clears the list and refills it either with the
 * direct children or, through the recursive collectTree, with the whole tree. list_ carries the
 * list from the lookup to both methods, so getAllChilds called on its own works on the list of the
 * latest entry.
 */
#include "game/actions/k_array_list_get_all_child.h"

namespace kestrane {

KESTRANE_DESCRIBE(KArrayListGetAllChild, Action) {
  return b.doc("Fills a list component with the direct children or all descendants of a parent object.").runs("Once on enter, then it finishes. Writes the list component named by reference (cleared, then filled).")
      .base(FsmStateAction::Type())
      .field("gameObject", &KArrayListGetAllChild::gameObject, "The object that carries the list component (default: the own object).")
      .field("reference", &KArrayListGetAllChild::reference, "The reference name of the ObjectList to fill.")
      .field("parent", &KArrayListGetAllChild::parent, "The object whose children are collected (none: the list is left as it is).")
      .field("includeInactive", &KArrayListGetAllChild::includeInactive, "On: inactive objects and their descendants are collected too.")
      .field("includeParent", &KArrayListGetAllChild::includeParent, "On: the parent itself heads the list.")
      .field("takeOnlyDepth0", &KArrayListGetAllChild::takeOnlyDepth0, "On: only the direct children, in sibling order, active or not (includeInactive and includeParent are then not read).")
      .method("getAllChilds", &KArrayListGetAllChild::getAllChilds, "Fills the list found on the latest entry with the given parent's children.")
      .build();
}

void KArrayListGetAllChild::Reset() {
  gameObject = {};
  reference = std::string();
  parent = {};
  includeInactive = true;
  includeParent = false;
  takeOnlyDepth0 = false;
}

// No matching list: nothing is touched, and the action still finishes.
void KArrayListGetAllChild::OnEnter() {
  list_ = ObjectList::Find(resolve(gameObject), reference.value());
  if (list_) getAllChilds(parent.value().get());
  Finish();
}

void KArrayListGetAllChild::getAllChilds(GameObject* parentObject) {
  ObjectList* list = list_.get();
  // Checked again because this method can be called long after the entry that set list_.
  if (!ObjectList::IsValid(list, resolve(gameObject), reference.value())) return;
  if (!parentObject) return;
  // Cleared only once the list and the parent are known to be there. A parent without children
  // therefore leaves an empty list, unlike a missing parent.
  list->Clear();
  if (takeOnlyDepth0.value()) {
    // Every direct child in sibling order, active or not.
    for (GameObject* child : parentObject->children()) list->AddObject(child);
    return;
  }
  collectTree(*parentObject, includeInactive.value());
  // collectTree adds the parent before its descendants, so dropping the parent means erasing the
  // first entry: P, A, A1, B becomes A, A1, B. The list is empty here when the parent is inactive
  // and inactive objects are not wanted.
  if (!includeParent.value() && !list->values.empty()) list->values.erase(list->values.begin());
}

// The parent first, each child followed by its own descendants.
void KArrayListGetAllChild::collectTree(GameObject& o, bool inactiveToo) {
  // Returning before the loop prunes the whole branch, since nothing below an inactive object is
  // active in the hierarchy.
  if (!inactiveToo && !o.activeInHierarchy()) return;
  list_->AddObject(&o);
  for (GameObject* child : o.children()) collectTree(*child, inactiveToo);
}

}  // namespace kestrane
