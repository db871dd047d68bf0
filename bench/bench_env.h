// What every bench reads from its environment.
//
//   KESTRANE_BENCH_BALLS     ball counts to measure, separated by commas (ball benches)
//   KESTRANE_BENCH_MACHINES  machine counts to measure, separated by commas (machine benches)
//   KESTRANE_BENCH_STRICT=1  a ratio over its own target makes the bench exit non-zero
//
// A bench prints each figure as a `ratio:` line with its target; `Targets` remembers which were
// over, and `exitCode()` is what `main` returns.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// The positive counts in the variable `name` ("1000,8000"), or `defaults` when it is unset or
// holds none.
inline std::vector<int> counts(const char* name, std::vector<int> defaults) {
  std::vector<int> out;
  if (const char* env = std::getenv(name)) {
    for (const char* p = env; *p;) {
      char* end = nullptr;
      const long n = std::strtol(p, &end, 10);
      if (end == p) break;
      if (n > 0 && n <= 100'000'000) out.push_back(static_cast<int>(n));
      p = *end == ',' ? end + 1 : end;
    }
  }
  return out.empty() ? defaults : out;
}

inline bool strict() {
  const char* s = std::getenv("KESTRANE_BENCH_STRICT");
  return s && std::strcmp(s, "1") == 0;
}

// Collects the figures that missed their targets.
class Targets {
 public:
  // Records `ratio` against `target` (lower is better); returns whether it is within.
  bool check(const std::string& what, double ratio, double target) {
    const bool within = ratio <= target;
    if (!within) missed_.push_back(what);
    return within;
  }
  // 0, or 1 under KESTRANE_BENCH_STRICT=1 when any figure missed its target (named on stdout).
  int exitCode() const {
    if (missed_.empty() || !strict()) return 0;
    for (const std::string& what : missed_) std::printf("over its target: %s\n", what.c_str());
    return 1;
  }

 private:
  std::vector<std::string> missed_;
};

}  // namespace bench
