#pragma once
// The `services` block of project.json: how the local stand-ins answer, and the game's service
// constants (identifiers, addresses) where the content overrides them.
#include <string>

#include "platform/engine/describe.h"

namespace kestrane {

// services.<section>.<key>, or `fallback` when it is missing or of another kind.
std::string serviceString(const char* section, const char* key, const std::string& fallback);
double serviceNumber(const char* section, const char* key, double fallback);
bool serviceBool(const char* section, const char* key, bool fallback);
// services.<section>.<key> as it is (null when missing).
json serviceValue(const char* section, const char* key);

}  // namespace kestrane
