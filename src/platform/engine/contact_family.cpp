/*
 * Hands each contact family a run of bits in one shared table and turns a bit back into its name.
 */
#include "platform/engine/contact_family.h"

#include <stdexcept>
#include <string>

namespace kestrane {

namespace {
struct Families {
  uint8_t used = 0;
  std::array<std::string, 64> names;  // per bit: "2D TriggerEnter"
};
Families& families() {
  static Families f;
  return f;
}
}  // namespace

// Bits are given in order of first use: if the first family has 6 kinds it takes 0 to 5, and the
// next starts at 6. The limit is checked before anything is written.
uint8_t contact_detail::allocateFamily(const char* family, const char* const* kindNames, size_t count) {
  Families& f = families();
  if (f.used + count > 64) throw std::logic_error("contact families: more than 64 kinds in all");
  uint8_t first = f.used;
  for (size_t i = 0; i < count; ++i) f.names[first + i] = std::string(family) + " " + kindNames[i];
  f.used = static_cast<uint8_t>(f.used + count);
  return first;
}

const char* ContactKindId::name() const {
  const Families& f = families();
  // kNone is 255, beyond any used bit, so it reads "none".
  return bit < f.used ? f.names[bit].c_str() : "none";
}

const FieldCodec& CodecFor<ContactKindId>::get() {
  static const SimpleCodec<ContactKindId> c(
      "contact kind",
      [](const json&, ContactKindId&, LoadContext& ctx) { ctx.fail("no value: a contact kind is set by the runtime"); },
      [](const ContactKindId& k) -> json { return k.name(); });
  return c;
}

}  // namespace kestrane
