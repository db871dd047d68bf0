#include "platform/engine/float_text.h"

#include <charconv>

namespace kestrane {

std::string shortestFloatText(float value) {
  char text[64];
  auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

std::string fixedFloatText(float value, int decimals) {
  char text[64];
  auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, r.ptr);
}

}  // namespace kestrane
