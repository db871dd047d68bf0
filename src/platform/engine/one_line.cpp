/*
 * Copies text byte by byte, replacing ASCII control characters with escapes. Bytes from 0x80 up
 * pass through, so UTF-8 text stays intact.
 */
#include "platform/engine/one_line.h"

#include <cstdio>

namespace kestrane {

std::string oneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      out += ch;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        // Two prefix characters, four hex digits and the terminating zero make seven.
        char code[7];
        std::snprintf(code, sizeof code, "\\u%04x", c);
        out += code;
      }
    }
  }
  return out;
}

}  // namespace kestrane
