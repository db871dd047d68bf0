/*
 * Keeps a list of distinct hook functions and calls them in the order they were added; the codec
 * helpers only forward to the plain codec.
 */
#include "platform/engine/field_writes.h"

#include <algorithm>
#include <vector>

namespace kestrane {

namespace {
// Built on first use, so static initialisers elsewhere can add hooks.
std::vector<FieldWriteHook>& hooks() {
  static std::vector<FieldWriteHook> h;
  return h;
}
}  // namespace

void addFieldWriteHook(FieldWriteHook hook) {
  auto& h = hooks();
  if (std::find(h.begin(), h.end(), hook) == h.end()) h.push_back(hook);
}

void loadPlain(const FieldCodec& plain, const json& j, void* value, LoadContext& ctx) { plain.load(j, value, ctx); }
json dumpPlain(const FieldCodec& plain, const void* value) { return plain.dump(value); }

void fieldWritten(Component& c) {
  for (FieldWriteHook h : hooks()) h(c);
}

}  // namespace kestrane
