#pragma once
// Writes to described fields made by name (content's SetField and GetField), for the systems
// that mirror some fields elsewhere (the 2D physics keeps Box2D in line with its components
// and must hear of every write to them).
//
// A field that notices its own writes is kept in a wrapper; its codec is a WrappedFieldCodec,
// which reads and dumps the value as the plain kind's codec does and copies it in and out.
// Code that writes a field by name tells the component's systems afterwards with
// fieldWritten().
#include "platform/engine/describe.h"

namespace kestrane {

class Component;

class WrappedFieldCodec : public FieldCodec {
 public:
  virtual const FieldCodec& plain() const = 0;
  // Copies the field's value into `out`, a value of the plain kind; or sets it from `in`, which
  // the wrapper hears of.
  virtual void read(const void* field, void* out) const = 0;
  virtual void write(void* field, const void* in) const = 0;
};

// The codec that reads the value itself, for a field of either kind.
inline const FieldCodec& plainCodec(const FieldCodec& c) {
  auto* w = dynamic_cast<const WrappedFieldCodec*>(&c);
  return w ? w->plain() : c;
}

// A wrapper's codec reads and dumps the plain value with these, out of line: inlined, the
// compiler guesses that the plain codec might be the wrapper's own and warns of the guess.
void loadPlain(const FieldCodec& plain, const json& j, void* value, LoadContext& ctx);
json dumpPlain(const FieldCodec& plain, const void* value);

// A system's hook, called with the component after one of its fields was written by name.
using FieldWriteHook = void (*)(Component&);
void addFieldWriteHook(FieldWriteHook hook);
void fieldWritten(Component& c);

}  // namespace kestrane
