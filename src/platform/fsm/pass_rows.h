#pragma once
// Rows of the machines' pass lists: neighbouring entries of one action type run by one call.
// An action type whose hooks run every frame on many machines gives the passes direct rows,
// defined in its own source where its hooks can be inlined:
//   header:  static const FsmPassRows kRows;   and in the constructor: setRows(kRows);
//   source:  const FsmPassRows BallMoving::kRows = FsmPassRows::of<BallMoving>();
// A row is only used for actions of exactly its type; others (a subclass) are run through the
// virtual table. A type that keeps its hot parameters' cells in records (pass_cells.h) has rows
// that run from those records: the list's entries then hold the records, not the actions.
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "platform/fsm/action.h"
#include "platform/fsm/pass_list.h"
#include "platform/engine/tuning.h"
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
  constexpr size_t kAhead = kActionPrefetchAhead;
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

// A type whose passes run from records says so by a step on them (pass_cells.h).
template <class T>
concept RunsFromRecord = requires(FsmRecord<T>& r) { T::UpdateFrom(r); } ||
                         requires(FsmRecord<T>& r) { T::FixedUpdateFrom(r); } ||
                         requires(FsmRecord<T>& r) { T::LateUpdateFrom(r); };

// A pass without a hook of its own on the record calls the action's.
template <FsmPass P, class T>
[[gnu::always_inline]] inline void recordHook(FsmRecord<T>& r) {
  if constexpr (P == FsmPass::Update && requires { T::UpdateFrom(r); }) T::UpdateFrom(r);
  else if constexpr (P == FsmPass::FixedUpdate && requires { T::FixedUpdateFrom(r); }) T::FixedUpdateFrom(r);
  else if constexpr (P == FsmPass::LateUpdate && requires { T::LateUpdateFrom(r); }) T::LateUpdateFrom(r);
  else hook<P>(recordAction(r));
}

// The records of neighbouring entries lie side by side, and so do the values they point at: the
// walk reads both in order. What a record points at elsewhere (a component) a type may ask for
// some entries ahead, with `static void prefetchAhead(const FsmRecord<T>&)`.
template <FsmPass P, class T>
[[gnu::flatten]] size_t recordRow(FsmPassList& list, size_t at) {
  using Record = FsmRecord<T>;
  constexpr size_t kAhead = kRecordPrefetchAhead;
  const FsmPassList::Entry* e = list.entries();
  const size_t end = list.walkEnd();
  const FsmPassList::Row self = e[at].row;
  size_t i = at;
  do {
    if constexpr (requires(const Record& r) { T::prefetchAhead(r); }) {
      // The record that will tell what to ask for, further ahead still: the part a step and
      // the ask ahead read (neither reads the action's address at its end).
      if (i + 2 * kAhead < end) {
        const uintptr_t r = reinterpret_cast<uintptr_t>(e[i + 2 * kAhead].target);
        const size_t lines = (pass_records::Places<T>::hotBytes + 63) / 64;
        for (size_t k = 0; k < lines; ++k) __builtin_prefetch(reinterpret_cast<const void*>(r + 64 * k));
      }
      if (i + kAhead < end && e[i + kAhead].row == self) T::prefetchAhead(*static_cast<const Record*>(e[i + kAhead].target));
    }
    Record& r = *static_cast<Record*>(e[i].target);
    list.runs(r.machine, i);
    recordHook<P, T>(r);
    ++i;
    if (list.attention()) break;
  } while (i < end && e[i].row == self);
  return i;
}

// Makes the record of an action of T's (in its constructor) and binds the hot parameters to it.
template <class T>
FsmPassCells* makeRecord(FsmStateAction& a) {
  using Values = typename pass_records::RecordOf<T>::type;
  const FsmRecordLayout& l = recordLayout<T>();
  if (static_cast<void*>(&static_cast<T&>(a)) != static_cast<void*>(&a))
    throw std::logic_error(T::Type().name + ": a record needs the action to start where the type does");
  auto* r = static_cast<std::byte*>(MachineArena::allocate(l.size, l.align, MachineArena::Stream::Cells));
  std::memset(r, 0, l.size);
  auto* head = new (r) FsmPassCells{};
  if constexpr (!std::is_empty_v<Values>) new (r + l.extrasAt) Values{};
  new (r + l.actionAt) FsmStateAction*(&a);
  for (const FsmRecordLayout::Cell& c : l.cells)
    c.kind->bind(reinterpret_cast<std::byte*>(&a) + c.member, r + c.at, static_cast<uint16_t>(c.member));
  return head;
}

}  // namespace pass_rows

struct FsmPassRows {
  const std::type_info* type;
  FsmPassList::Row rows[kFsmPasses];
  // Types that run from records: makes an action's record, in its constructor, and tells how
  // the type's records are laid out.
  FsmPassCells* (*makeCells)(FsmStateAction&) = nullptr;
  const FsmRecordLayout& (*layout)() = nullptr;

  template <class T>
  static FsmPassRows of() {
    if constexpr (pass_rows::RunsFromRecord<T>) {
      pass_records::addLayout(&recordLayout<T>);
      return {&typeid(T),
              {&pass_rows::recordRow<FsmPass::Update, T>, &pass_rows::recordRow<FsmPass::FixedUpdate, T>,
               &pass_rows::recordRow<FsmPass::LateUpdate, T>},
              &pass_rows::makeRecord<T>, &recordLayout<T>};
    } else {
      return {&typeid(T),
              {&pass_rows::row<FsmPass::Update, T, true>, &pass_rows::row<FsmPass::FixedUpdate, T, true>,
               &pass_rows::row<FsmPass::LateUpdate, T, true>}};
    }
  }
};

}  // namespace kestrane
