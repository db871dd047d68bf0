#pragma once
// The engine's log: info, warning and error; every entry is kept for --dump and for tests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/describe.h"

namespace kestrane {

enum class LogLevel { Info, Warning, Error };
const char* logLevelName(LogLevel l);
template <>
struct EnumNames<LogLevel> {
  static constexpr std::array names{"info", "warning", "error"};
};

struct LogEntry {
  int64_t frame;
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void info(const std::string& text) { write(LogLevel::Info, text); }
  void warning(const std::string& text) { write(LogLevel::Warning, text); }
  void error(const std::string& text) { write(LogLevel::Error, text); }
  void write(LogLevel level, const std::string& text);

  const std::vector<LogEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  // Entries whose text contains `needle`, for tests.
  size_t count(const std::string& needle) const;
  bool contains(const std::string& needle) const { return count(needle) > 0; }
  // Called for every entry as it is written (the command prints them).
  std::function<void(const LogEntry&)> echo;

 private:
  std::vector<LogEntry> entries_;
};

}  // namespace kestrane
