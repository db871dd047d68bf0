#pragma once
#include <string>

namespace kestrane {

// Every float the game prints goes through here, so that the text is the same on every target
// (the browser's standard library has no floating-point to_chars).
// The shortest decimal text that reads back as the same single-precision float.
std::string shortestFloatText(float value);
// The value rounded to a fixed number of decimals (0 to 9).
std::string fixedFloatText(float value, int decimals);

}  // namespace kestrane
