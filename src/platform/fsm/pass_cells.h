#pragma once
// Records a pass keeps next to its rows. An action type that runs on many machines every step may
// keep the cells of its parameters in a record of their own, made with the action from a stream
// of records (machine_arena.h), so that a pass running a row of such actions reads the records
// one after the other, and the values they point at, and never the actions (hundreds of bytes
// each, of which a step reads a few).
//
// What a record holds comes from the type's description: each field marked kFieldHot (or
// kFieldHotValue, for parameters that are often constants) has its cell there, in description
// order (a base's fields first, when the base is described with KESTRANE_DESCRIBE_PLANNED
// too), and the parameter keeps that cell equal to its own whenever it is bound anew, so it is
// never stale. Nothing else names the hot parameters. The description is read twice: by the
// compiler (KESTRANE_DESCRIBE_PLANNED, with RecordPlan as the builder), so that a step reads each
// cell at a fixed place, and a read of a parameter the description does not mark hot does not
// compile; and at run time, where the same layout binds the parameters to the cells, and is
// checked against the compiled one when the program registers its types (pass_records::layOutAll).
// There is no table of parameters anywhere: a parameter finds its record through its action.
//
// A type opts in (see pass_rows.h) with:
//   KESTRANE_DESCRIBE_PLANNED(T, Action) { return b.doc(...).base(describedType<Base>)
//       .field("someParameter", &T::someParameter, kFieldHot) ... .build(); }
//   (in the constructor, after setPasses)  setRows(kRows);
//   static void* operator new(size_t size) { return allocateApart(size); }
//   static void operator delete(void* p) noexcept { releaseApart(p); }
//   static void UpdateFrom(FsmRecord<T>& r);   // and/or FixedUpdateFrom, LateUpdateFrom
//   struct Record { ... };   // optional: working values of its own kept in the record
// and writes its step once, as a template over the action itself or its record, reading each
// parameter as `cellOf<&T::someParameter>(p)` (the parameter itself on the action, its cell on
// the record).
//
// A record: the machine; the hot parameters' cells; the type's Record; its action. A step reads
// the front of it up to the end of the Record's first `kHotBytes` (all of the Record unless it
// says less); the passes ask ahead for that much. A Record may ask for records on whole cache
// lines with `static constexpr size_t kAlign = 64`.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/describe.h"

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

// The start of every record: the machine it runs in.
struct FsmPassCells {
  Fsm* machine = nullptr;
};

// A record of T's, as a step reads it.
template <class T>
struct FsmRecord : FsmPassCells {};

// Where the pieces of a type's records lie.
struct FsmRecordLayout {
  struct Cell {
    ptrdiff_t member;  // where the field lies in the action
    uint16_t at;       // where its cell lies in the record
    const HotFieldKind* kind;
  };
  std::vector<Cell> cells;
  uint16_t extrasAt = 0, actionAt = 0, size = 0, align = 0, hotBytes = 0;
  const Cell* find(ptrdiff_t member) const;
};

namespace pass_records {

// Lays out the records of the type `t` describes, with its Record of `extrasBytes` (aligned to
// `extrasAlign`, of which steps read the first `extrasHotBytes`), at least `recordAlign` aligned.
FsmRecordLayout layOut(const TypeInfo& t, size_t extrasBytes, size_t extrasAlign, size_t extrasHotBytes,
                       size_t recordAlign);

// Every type's layout, for laying them all out at registration (layOutAll).
using LayoutFn = const FsmRecordLayout& (*)();
int addLayout(LayoutFn f);
// Lays out the records of every type that runs from them, and checks each against the layout
// its steps were compiled with: a mismatch throws here, when the program registers its types.
void layOutAll();

template <class T>
struct RecordOf {
  using type = struct {};
};
template <class T>
  requires requires { typename T::Record; }
struct RecordOf<T> {
  using type = typename T::Record;
};

// The same layout, worked out at compile time by reading the type's description
// (KESTRANE_DESCRIBE_PLANNED) with this builder instead of TypeBuilder: what a step reads, it
// reads at fixed places. With a member M, it also finds where M's cell lies.
template <class T, auto M = nullptr>
struct RecordPlan {
  using Built = RecordPlan;
  static constexpr size_t kMaxCells = 32;
  size_t end = sizeof(FsmPassCells), align = alignof(FsmPassCells);
  size_t cells[kMaxCells] = {};
  size_t cellCount = 0;
  ptrdiff_t found = -1;  // where M's cell lies
  size_t extrasAt = 0, actionAt = 0, size = 0, hotBytes = 0;

  constexpr size_t place(size_t bytes, size_t a) {
    const size_t at = (end + a - 1) / a * a;
    end = at + bytes;
    if (a > align) align = a;
    return at;
  }
  constexpr RecordPlan& doc(const char*) { return *this; }
  constexpr RecordPlan& runs(const char*) { return *this; }
  constexpr RecordPlan& resultsOnly() { return *this; }
  // A base's fields come first, as at run time: a base described the same way is read here too
  // (one that is not can mark no field hot that this plan would miss: the layouts are compared
  // at registration).
  int baseDepth = 0;
  template <class B>
  constexpr RecordPlan& base(DescribedType<B> b) {
    if constexpr (requires { describeFields(*this, b); }) {
      ++baseDepth;
      describeFields(*this, b);
      --baseDepth;
    }
    return *this;
  }
  // The field's flags among whatever else the description gives with it (a doc line, ...).
  template <class A>
  static constexpr uint32_t flagsIn(const A& a) {
    if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return static_cast<uint32_t>(a);
    else return 0;
  }
  template <class F, class Owner, class... Rest>
  constexpr RecordPlan& field(const char*, F Owner::*member, const Rest&... rest) {
    const uint32_t flags = (kFieldDefault | ... | flagsIn(rest));
    if constexpr (requires { HotFieldOf<F>::get(true); }) {
      if (flags & kFieldHot) {
        const HotFieldKind& k = HotFieldOf<F>::get((flags & kFieldHotValue) == kFieldHotValue);
        const size_t at = place(k.bytes, k.align);
        if (cellCount == kMaxCells) throw std::logic_error("too many hot fields");
        cells[cellCount++] = at;
        if constexpr (std::is_same_v<F Owner::*, decltype(M)>)
          if (member == M) found = static_cast<ptrdiff_t>(at);
      }
    } else {
      if (flags & kFieldHot) throw std::logic_error("a record cannot keep a field of this kind");
    }
    return *this;
  }
  template <class... A>
  constexpr RecordPlan& fieldAt(A&&...) { return *this; }
  template <class... A>
  constexpr RecordPlan& role(A&&...) { return *this; }
  template <class... A>
  constexpr RecordPlan& method(A&&...) { return *this; }
  constexpr RecordPlan& hidden() { return *this; }
  constexpr RecordPlan build() {
    if (baseDepth > 0) return *this;  // the end of a base's description
    using R = typename RecordOf<T>::type;
    constexpr bool none = std::is_empty_v<R>;
    if constexpr (requires { R::kAlign; })
      if (R::kAlign > align) align = R::kAlign;
    extrasAt = place(none ? 0 : sizeof(R), alignof(R));
    if constexpr (requires { R::kHotBytes; }) hotBytes = extrasAt + R::kHotBytes;
    else hotBytes = none ? extrasAt : end;
    actionAt = place(sizeof(FsmStateAction*), alignof(FsmStateAction*));
    size = (end + align - 1) / align * align;
    return *this;
  }
};

template <class T, auto M = nullptr>
constexpr RecordPlan<T, M> planOf() {
  RecordPlan<T, M> p;
  return describeFields(p, describedType<T>);
}

// What every record of T's shares, known when the step is compiled.
template <class T>
struct Places {
  static constexpr RecordPlan<T> plan = planOf<T>();
  static constexpr uint16_t extras = plan.extrasAt, action = plan.actionAt, hotBytes = plan.hotBytes;
};

// Where the cell of T's member M lies in T's records.
template <class T, auto M>
struct Slot {
  static constexpr ptrdiff_t found = planOf<T, M>().found;
  static_assert(found >= 0, "a step reads from its record a parameter its description does not mark hot");
  static constexpr uint16_t at = static_cast<uint16_t>(found);
};

// Throws unless the layout made from the description at run time is the one the steps were
// compiled with.
void checkPlan(const FsmRecordLayout& l, const size_t* cells, size_t cellCount, size_t extrasAt, size_t actionAt,
               size_t size, const std::string& type);

}  // namespace pass_records

// T's records, laid out from its description on first use.
template <class T>
const FsmRecordLayout& recordLayout() {
  static const FsmRecordLayout layout = [] {
    using R = typename pass_records::RecordOf<T>::type;
    static_assert(std::is_trivially_destructible_v<R>, "records are released without being destroyed");
    constexpr auto& plan = pass_records::Places<T>::plan;
    size_t align = alignof(FsmPassCells);
    if constexpr (requires { R::kAlign; }) align = R::kAlign;
    FsmRecordLayout l = pass_records::layOut(T::Type(), std::is_empty_v<R> ? 0 : sizeof(R), alignof(R),
                                             plan.hotBytes - plan.extrasAt, align);
    pass_records::checkPlan(l, plan.cells, plan.cellCount, plan.extrasAt, plan.actionAt, plan.size, T::Type().name);
    return l;
  }();
  return layout;
}

// A parameter as a step reads it: on the action, the parameter itself; on a record, its cell.
template <auto M, class T>
  requires requires(T& a) { a.*M; }
[[gnu::always_inline]] inline auto& cellOf(T& action) {
  return action.*M;
}
template <auto M, class T>
[[gnu::always_inline]] inline auto& cellOf(FsmRecord<T>& r) {
  using Parameter = std::remove_cvref_t<decltype(std::declval<T&>().*M)>;
  using Value = std::remove_cvref_t<decltype(std::declval<Parameter&>().value())>;
  return *reinterpret_cast<FsmCell<Value>*>(reinterpret_cast<std::byte*>(&r) + pass_records::Slot<T, M>::at);
}
template <auto M, class T>
[[gnu::always_inline]] inline const auto& cellOf(const FsmRecord<T>& r) {
  return cellOf<M>(const_cast<FsmRecord<T>&>(r));
}

// The type's own working values in a record, and the action a record belongs to.
template <class T>
[[gnu::always_inline]] inline typename T::Record& recordValues(FsmRecord<T>& r) {
  return *reinterpret_cast<typename T::Record*>(reinterpret_cast<std::byte*>(&r) + pass_records::Places<T>::extras);
}
template <class T>
[[gnu::always_inline]] inline const typename T::Record& recordValues(const FsmRecord<T>& r) {
  return recordValues(const_cast<FsmRecord<T>&>(r));
}
template <class T>
inline T& recordAction(const FsmRecord<T>& r) {
  return static_cast<T&>(
      **reinterpret_cast<FsmStateAction* const*>(reinterpret_cast<const std::byte*>(&r) + pass_records::Places<T>::action));
}

}  // namespace kestrane
