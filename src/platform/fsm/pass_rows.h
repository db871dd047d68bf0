#pragma once
// Rows of the machines' pass lists: neighbouring entries of one action type run by one call.
// An action type whose hooks run every frame on many machines gives the passes direct rows,
// defined in its own source where its hooks can be inlined:
//   header:  static const FsmPassRows kRows;   and in the constructor: setRows(kRows);
//   source:  const FsmPassRows BallMoving::kRows = FsmPassRows::of<BallMoving>();
// A row is only used for actions of exactly its type; others (a subclass) are run through the
// virtual table.
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/fsm/action.h"
#include "platform/fsm/pass_list.h"
#include "platform/fsm/update_type_action.h"

namespace kestrane {

namespace pass_rows {

template <FsmPass P, class T>
[[gnu::always_inline]] inline void hook(T& a) {
  if constexpr (std::is_base_of_v<UpdateTypeAction, T>)
    a.template hookAs<T>(P == FsmPass::Update        ? UpdateType::OnUpdate
                         : P == FsmPass::FixedUpdate ? UpdateType::OnFixedUpdate
                                                     : UpdateType::OnLateUpdate);
  else if constexpr (P == FsmPass::Update) a.T::OnUpdate();
  else if constexpr (P == FsmPass::FixedUpdate) a.T::OnFixedUpdate();
  else a.T::OnLateUpdate();
}

template <FsmPass P>
[[gnu::always_inline]] inline void virtualHook(FsmStateAction& a) {
  if constexpr (P == FsmPass::Update) a.OnUpdate();
  else if constexpr (P == FsmPass::FixedUpdate) a.OnFixedUpdate();
  else a.OnLateUpdate();
}

// Asks for an action some entries ahead, so that it has arrived when its turn comes. (Asking for
// the lines around it too, where the arena puts the variables made with it, costs more than it
// gains.)
template <size_t Lines>
[[gnu::always_inline]] inline void prefetch(const FsmPassList::Entry* e, size_t at, size_t end) {
  constexpr size_t kAhead = 8;
  if (at + kAhead >= end) return;
  // As a number: the entry may hold nothing, and asking for nothing is harmless.
  const uintptr_t p = reinterpret_cast<uintptr_t>(e[at + kAhead].target);
  for (size_t k = 0; k < Lines; ++k) __builtin_prefetch(reinterpret_cast<const void*>(p + 64 * k));
}

// A direct row takes in everything its type's hooks call that its source can see.
template <FsmPass P, class T, bool Direct>
[[gnu::flatten]] size_t row(FsmPassList& list, size_t at) {
  const FsmPassList::Entry* e = list.entries();
  const size_t end = list.walkEnd();
  const FsmPassList::Row self = e[at].row;
  size_t i = at;
  do {
    prefetch<Direct ? (sizeof(T) + 63) / 64 : 2>(e, i, end);
    T* a = static_cast<T*>(e[i].target);
    list.runs(&a->fsm(), i);
    if constexpr (Direct) hook<P>(*a);
    else virtualHook<P>(*a);
    ++i;
    if (list.attention()) break;
  } while (i < end && e[i].row == self);
  return i;
}

}  // namespace pass_rows

struct FsmPassRows {
  const std::type_info* type;
  FsmPassList::Row rows[kFsmPasses];

  template <class T>
  static FsmPassRows of() {
    return {&typeid(T),
            {&pass_rows::row<FsmPass::Update, T, true>, &pass_rows::row<FsmPass::FixedUpdate, T, true>,
             &pass_rows::row<FsmPass::LateUpdate, T, true>}};
  }
};

}  // namespace kestrane
