/*
 * Checks that a value is an object with only known keys, reporting each unknown key in its own
 * attempt() and at its own path.
 */
#include "platform/content/json_read.h"

#include "platform/engine/closest_name.h"

namespace kestrane {

void checkKeys(const json& j, LoadContext& ctx, std::initializer_list<const char*> known, const std::string& what) {
  std::string list;
  for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
  if (!j.is_object()) ctx.fail(what + " with the keys " + list);
  std::vector<std::string> names(known.begin(), known.end());
  for (auto& item : j.items()) {
    const std::string& key = item.key();
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (ok) continue;
    // Each unknown key is one error; the key is skipped.
    ctx.attempt([&] {
      // Made inside the lambda, so the key is off the path again before the next one is checked.
      PathStep step(ctx, key);
      ctx.fail("a key of " + what + " (unknown key \"" + key + "\"; known: " + list + ")" + didYouMean(key, names));
    });
  }
}

}  // namespace kestrane
