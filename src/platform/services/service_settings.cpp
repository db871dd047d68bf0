/*
 * Looks up values in the engine's `services` settings, with typed getters that all go through
 * serviceValue() and fall back when the kind does not match.
 */
#include "platform/services/service_settings.h"

#include "platform/engine/engine.h"

namespace kestrane {

// Returns a copy; a missing section, a missing key and a stored null all look the same to the
// caller.
json serviceValue(const char* section, const char* key) {
  const json& s = engine().settings.services;
  if (!s.is_object()) return nullptr;
  auto sec = s.find(section);
  if (sec == s.end() || !sec->is_object()) return nullptr;
  auto v = sec->find(key);
  return v == sec->end() ? json(nullptr) : *v;
}

std::string serviceString(const char* section, const char* key, const std::string& fallback) {
  json v = serviceValue(section, key);
  return v.is_string() ? v.get<std::string>() : fallback;
}

// Nothing is converted from text: the string "0.5" gives the fallback, while the integer 2 gives
// 2.0.
double serviceNumber(const char* section, const char* key, double fallback) {
  json v = serviceValue(section, key);
  return v.is_number() ? v.get<double>() : fallback;
}

bool serviceBool(const char* section, const char* key, bool fallback) {
  json v = serviceValue(section, key);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

}  // namespace kestrane
