#pragma once
// A choice of an action (an operation, a flag) that its pass step reads from the action's record
// (pass_cells.h) instead of from the action: the field keeps its value as a plain member does,
// and every write to it writes the record's copy too, so the copy is never stale. The action
// points the field at its copy once, when it makes its record; until then (and in types that
// keep no copy) it is a plain value. It reads like the value (`if (everyFrame)`,
// `operation == Vector3Operation::Add`); a write is an assignment, in code or through its codec
// (content, SetField), which reads and dumps it as its plain kind.
#include <string>
#include <vector>

#include "platform/engine/describe.h"
#include "platform/engine/field_writes.h"

namespace kestrane {

template <class T>
class Mirrored final {
 public:
  Mirrored(T v = T{}) : value_(v) {}  // NOLINT: reads like the value
  // A copy would write another action's record: copy the value instead.
  Mirrored(const Mirrored&) = delete;
  Mirrored& operator=(const Mirrored& o) { return *this = o.value_; }
  Mirrored& operator=(const T& v) {
    value_ = v;
    if (copy_) *copy_ = v;
    return *this;
  }
  operator T() const { return value_; }  // NOLINT: reads like the value
  T get() const { return value_; }

  // From now on every write goes to `copy` too; it starts equal to the value.
  void mirrorInto(T* copy) {
    copy_ = copy;
    if (copy_) *copy_ = value_;
  }

 private:
  T value_;
  T* copy_ = nullptr;
};

template <class T>
class MirroredCodec : public WrappedFieldCodec {
 public:
  const FieldCodec& plain() const override { return CodecFor<T>::get(); }
  std::string kind() const override { return plain().kind(); }
  std::vector<std::string> enumNames() const override { return plain().enumNames(); }
  void load(const json& j, void* field, LoadContext& ctx) const override {
    T v = of(field).get();  // what the content leaves out keeps its value
    loadPlain(plain(), j, &v, ctx);
    of(field) = v;
  }
  json dump(const void* field) const override {
    const T v = of(field).get();
    return dumpPlain(plain(), &v);
  }
  void read(const void* field, void* out) const override { *static_cast<T*>(out) = of(field).get(); }
  void write(void* field, const void* in) const override { of(field) = *static_cast<const T*>(in); }

 private:
  static Mirrored<T>& of(void* f) { return *static_cast<Mirrored<T>*>(f); }
  static const Mirrored<T>& of(const void* f) { return *static_cast<const Mirrored<T>*>(f); }
};

template <class T>
struct CodecFor<Mirrored<T>> {
  static const FieldCodec& get() {
    static const MirroredCodec<T> c;
    return c;
  }
};

}  // namespace kestrane
