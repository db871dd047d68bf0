#pragma once
// Cells a pass keeps next to its rows. An action type that runs on many machines every step may
// keep the cells of its parameters in a record of their own, made with the action from a stream
// of records (machine_arena.h), so that a pass running a row of such actions reads the records
// one after the other, and the values they point at, and never the actions (hundreds of bytes
// each, of which a step reads a few). The record holds a copy of each parameter's cell pointer,
// which the parameter keeps equal whenever it is bound anew (FsmVar::mirrorTo), so it is never
// stale.
//
// A type opts in (see pass_rows.h) with:
//   struct Cells : FsmPassCells { FsmCell<Vector3> someParameter; ...; FsmStateAction* action; };
//   (in the constructor, after setPasses)  setRows(kRows);
//   static void* operator new(size_t size) { return allocateApart(size); }
//   static void operator delete(void* p) noexcept { releaseApart(p); }
//   void bindCells(Cells& c);   // someParameter.mirrorTo(c.someParameter); ...
//   static void UpdateFrom(Cells& c);   // and/or FixedUpdateFrom, LateUpdateFrom
// and writes its step once, as a template over the action itself or its Cells, which name the
// parameters alike.

namespace kestrane {

class Fsm;
class FsmStateAction;

// Where a parameter reads and writes: its variable's value or its own.
template <class T>
struct FsmCell {
  T* cell = nullptr;
  const T& value() const { return *cell; }
  void setValue(const T& v) { *cell = v; }
};

// The same for a parameter that is often a constant (or none): without a variable, it keeps its
// value here, in the record, so that the pass reads it next to the other cells.
template <class T>
struct FsmOwnCell : FsmCell<T> {
  T own{};
};

// The start of every record: the machine it runs in. Every record also names its action, in a
// member `FsmStateAction* action`, which the passes read only to hand a step to the action itself
// (a hook the type does not run from its cells, or a rare case it leaves to the action): a type
// puts it among what its steps rarely read, so that what they read every time shares as few cache
// lines as it can. A type whose steps read only the front of its record says how much with
// `static constexpr size_t kHotBytes` in its Cells; the passes then ask ahead for that much.
struct FsmPassCells {
  Fsm* machine = nullptr;
};

}  // namespace kestrane
