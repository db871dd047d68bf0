#pragma once
// Standard actions that read a list component: its count, and one of its values.
#include "platform/fsm/action.h"

namespace kestrane {

// The list on `gameObject` with reference name `reference` (empty: the first list).
class ListAction : public EveryFrameAction {
 public:
  FsmOwnerDefault gameObject;
  FsmString reference;
  void Reset() override;

 protected:
  // The list, or none after the list check has said why.
  class ObjectList* list();
};

// Puts the number of values into `count`.
class ObjectListCount : public ListAction {
  KESTRANE_TYPE(ObjectListCount)
 public:
  FsmInt count;
  void Reset() override;

 protected:
  void DoWork() override;
};

// Puts the value at `index` (from 0) into `result`, a variable of the value's kind; an index
// outside the list or a variable of another kind stores nothing and warns.
class ObjectListGet : public ListAction {
  KESTRANE_TYPE(ObjectListGet)
 public:
  FsmInt index;
  FsmVarAny result;
  void Reset() override;

 protected:
  void DoWork() override;
};

}  // namespace kestrane
