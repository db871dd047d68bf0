/*
 * Accepts an option's text only when from_chars reads all of it as an unsigned number no greater
 * than max; "-1", "+5", "12x" and an empty text are refused.
 */
#include "app/number_option.h"

#include <charconv>

namespace kestrane {

CLI::Validator wholeNumberUpTo(uint64_t max) {
  return CLI::Validator(
      [max](std::string& v) -> std::string {
        uint64_t n = 0;
        const char* end = v.data() + v.size();
        auto [at, ec] = std::from_chars(v.data(), end, n);
        if (v.empty() || ec != std::errc() || at != end || n > max)
          return "expected a whole number from 0 to " + std::to_string(max) + " (not \"" + v + "\")";
        return "";
      },
      "");
}

}  // namespace kestrane
