/*
 * Stamps each entry with the engine's current frame count, stores it, then passes the stored entry
 * to the echo callback if one is set.
 */
#include "platform/engine/log.h"

#include "platform/engine/engine.h"

namespace kestrane {

const char* logLevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::write(LogLevel level, const std::string& text) {
  entries_.push_back({engine().time.frameCount, level, text});
  if (echo) echo(entries_.back());
}

// An entry counts once, however often the needle occurs in it.
size_t Log::count(const std::string& needle) const {
  size_t n = 0;
  for (const LogEntry& e : entries_)
    if (e.text.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace kestrane
