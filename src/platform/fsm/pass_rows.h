#pragma once
// Rows of the machines' pass lists: neighbouring entries of one action type run by one call.
// An action type whose hooks run every frame on many machines gives the passes direct rows,
// defined in its own source where its hooks can be inlined:
//   header:  static const FsmPassRows kRows;   and in the constructor: setRows(kRows);
//   source:  const FsmPassRows BallMoving::kRows = FsmPassRows::of<BallMoving>();
// A row is only used for actions of exactly its type; others (a subclass) are run through the
// virtual table. A type that keeps its parameters' cells next to the rows (pass_cells.h) has rows
// that run from those cells: the list's entries then hold the records, not the actions.
#include <cstdint>
#include <new>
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

template <class T>
concept HasCells = requires { typename T::Cells; };

// The front of a record that its type's steps read every time (all of it, unless it says less).
template <class Cells>
constexpr size_t hotBytes() {
  if constexpr (requires { Cells::kHotBytes; }) return Cells::kHotBytes;
  else return sizeof(Cells);
}

// A pass without a hook of its own on the cells calls the action's.
template <FsmPass P, class T>
[[gnu::always_inline]] inline void cellHook(typename T::Cells& c) {
  if constexpr (P == FsmPass::Update && requires { T::UpdateFrom(c); }) T::UpdateFrom(c);
  else if constexpr (P == FsmPass::FixedUpdate && requires { T::FixedUpdateFrom(c); }) T::FixedUpdateFrom(c);
  else if constexpr (P == FsmPass::LateUpdate && requires { T::LateUpdateFrom(c); }) T::LateUpdateFrom(c);
  else hook<P>(*static_cast<T*>(c.action));
}

// The records of neighbouring entries lie side by side, and so do the values they point at: the
// walk reads both in order. What a record points at elsewhere (a component) a type may ask for
// some entries ahead, with `static void prefetchAhead(const Cells&)`.
template <FsmPass P, class T>
[[gnu::flatten]] size_t cellRow(FsmPassList& list, size_t at) {
  using Cells = typename T::Cells;
  constexpr size_t kAhead = 6;
  const FsmPassList::Entry* e = list.entries();
  const size_t end = list.walkEnd();
  const FsmPassList::Row self = e[at].row;
  size_t i = at;
  do {
    if constexpr (requires(const Cells& c) { T::prefetchAhead(c); }) {
      // The record that will tell what to ask for, further ahead still.
      if (i + 2 * kAhead < end) {
        const uintptr_t r = reinterpret_cast<uintptr_t>(e[i + 2 * kAhead].target);
        for (size_t k = 0; k < (hotBytes<Cells>() + 63) / 64; ++k) __builtin_prefetch(reinterpret_cast<const void*>(r + 64 * k));
      }
      if (i + kAhead < end && e[i + kAhead].row == self) T::prefetchAhead(*static_cast<const Cells*>(e[i + kAhead].target));
    }
    Cells& c = *static_cast<Cells*>(e[i].target);
    list.runs(c.machine, i);
    cellHook<P, T>(c);
    ++i;
    if (list.attention()) break;
  } while (i < end && e[i].row == self);
  return i;
}

template <class T>
FsmPassCells* makeCells(FsmStateAction& a) {
  using Cells = typename T::Cells;
  static_assert(std::is_base_of_v<FsmPassCells, Cells> && std::is_trivially_destructible_v<Cells>,
                "cells are released without being destroyed");
  static_assert(std::is_same_v<decltype(Cells::action), FsmStateAction*>, "a record names its action (pass_cells.h)");
  static_assert(hotBytes<Cells>() <= sizeof(Cells));
  auto* c = new (MachineArena::allocate(sizeof(Cells), alignof(Cells), MachineArena::Stream::Cells)) Cells{};
  c->action = &a;
  static_cast<T&>(a).bindCells(*c);
  return c;
}

}  // namespace pass_rows

struct FsmPassRows {
  const std::type_info* type;
  FsmPassList::Row rows[kFsmPasses];
  // Types that run from cells: makes an action's record, in its constructor.
  FsmPassCells* (*makeCells)(FsmStateAction&) = nullptr;

  template <class T>
  static FsmPassRows of() {
    if constexpr (pass_rows::HasCells<T>)
      return {&typeid(T),
              {&pass_rows::cellRow<FsmPass::Update, T>, &pass_rows::cellRow<FsmPass::FixedUpdate, T>,
               &pass_rows::cellRow<FsmPass::LateUpdate, T>},
              &pass_rows::makeCells<T>};
    else
      return {&typeid(T),
              {&pass_rows::row<FsmPass::Update, T, true>, &pass_rows::row<FsmPass::FixedUpdate, T, true>,
               &pass_rows::row<FsmPass::LateUpdate, T, true>}};
  }
};

}  // namespace kestrane
