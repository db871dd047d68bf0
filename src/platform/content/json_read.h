#pragma once
// Shape checks shared by the project and scene readers.
#include <initializer_list>
#include <string>

#include "platform/engine/describe.h"

namespace kestrane {

// Fails unless `j` is an object whose keys are all among `known`; `what` names it ("an object").
void checkKeys(const json& j, LoadContext& ctx, std::initializer_list<const char*> known, const std::string& what);

// Runs `read` on j[key] at that key's path when the key is present.
template <class F>
void ifKey(const json& j, const char* key, LoadContext& ctx, F&& read) {
  auto it = j.find(key);
  if (it == j.end()) return;
  PathStep step(ctx, std::string(key));
  read(*it);
}

}  // namespace kestrane
