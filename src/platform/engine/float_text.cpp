#include "platform/engine/float_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kestrane {

namespace {

// Whether digits x 10^exponent reads back as `value` (the C library's reading is correctly rounded).
bool readsBack(uint64_t digits, int exponent, float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(digits), exponent);
  return std::strtof(text, nullptr) == value;
}

// The fewest significant digits that read back as |value| (finite, not zero): for each length,
// the correctly rounded digits, or one unit either side of them, since next to a power of two the
// float's rounding interval is narrower below than above. Trailing zeros are dropped.
void shortestDigits(float value, uint64_t& digits, int& exponent) {
  for (int length = 1; length <= 9; ++length) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", length - 1, static_cast<double>(value));
    uint64_t m = 0;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') m = m * 10 + static_cast<uint64_t>(*p - '0');
    const int e = std::atoi(p + 1) - (length - 1);
    for (uint64_t c : {m, m + 1, m - 1}) {
      if (c == 0 || !readsBack(c, e, value)) continue;
      digits = c;
      exponent = e;
      while (digits % 10 == 0) {
        digits /= 10;
        ++exponent;
      }
      return;
    }
  }
  // Nine significant digits always read back; not reached.
  digits = 0;
  exponent = 0;
}

std::string scientific(const std::string& d, int x) {
  std::string out(1, d[0]);
  if (d.size() > 1) out += "." + d.substr(1);
  out += x < 0 ? "e-" : "e+";
  const int a = std::abs(x);
  if (a < 10) out += '0';
  out += std::to_string(a);
  return out;
}

// A whole number is written with all its digits, exact (as long as the shortest digits padded
// with zeros, which is what the choice of form counts).
std::string fixed(float value, const std::string& d, int exponent) {
  const int n = static_cast<int>(d.size());
  if (exponent > 0) return fixedFloatText(value, 0);
  if (exponent == 0) return d;
  if (n + exponent > 0) return d.substr(0, static_cast<size_t>(n + exponent)) + "." + d.substr(static_cast<size_t>(n + exponent));
  return "0." + std::string(static_cast<size_t>(-(n + exponent)), '0') + d;
}

}  // namespace

// The text of the standard library's shortest form (std::to_chars without a format): the
// shortest digits that read back, written plain or with an exponent, whichever is shorter, plain
// when they are as long; the exponent has a sign and at least two digits.
std::string shortestFloatText(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  uint64_t digits = 0;
  int exponent = 0;
  shortestDigits(std::fabs(value), digits, exponent);
  const std::string d = std::to_string(digits);
  const std::string plain = fixed(std::fabs(value), d, exponent);
  const std::string withExponent = scientific(d, exponent + static_cast<int>(d.size()) - 1);
  return sign + (plain.size() <= withExponent.size() ? plain : withExponent);
}

// The exact value of the float, rounded to `decimals` places as the standard library's fixed
// form rounds it (to the nearest, ties to even on the exact binary value).
std::string fixedFloatText(float value, int decimals) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof text) return std::string(text, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), "%.*f", decimals, static_cast<double>(value));
  big.resize(static_cast<size_t>(n));
  return big;
}

}  // namespace kestrane
