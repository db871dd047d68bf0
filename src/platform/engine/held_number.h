#pragma once
// Numbers from outside (content, stored rows, settings) turned into a narrower kind: a value
// past the target's range holds at its nearest end, and not-a-number takes the fallback, so
// that no conversion is left to chance.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace kestrane {

// `v` held to [lo, hi] (not a number: `fallback`), truncated toward zero when T is whole.
template <class T>
T heldInRange(double v, T lo, T hi, T fallback) {
  if (std::isnan(v)) return fallback;
  if (v <= static_cast<double>(lo)) return lo;
  if (v >= static_cast<double>(hi)) return hi;
  return static_cast<T>(v);
}

// A float read as an int.
inline int heldInt(double v) {
  return heldInRange<int>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
}

// Text read as an int the way atoi reads it (leading blanks, a sign, digits, the rest ignored),
// held at the ends of the range.
inline int heldIntOfText(const std::string& text) {
  const long long v = std::strtoll(text.c_str(), nullptr, 10);  // saturates at the long long ends
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

}  // namespace kestrane
