/*
 * Writes a form as one line of text, byte by byte, so that & or = inside a value is never taken
 * for a separator.
 */
#include "platform/services/web_request.h"

namespace kestrane {

std::string percentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string WWWForm::encoded() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    // Every field adds at least "=", so out is empty only before the first.
    if (!out.empty()) out += '&';
    out += percentEncode(name) + "=" + percentEncode(value);
  }
  return out;
}

}  // namespace kestrane
