/*
 * Turns numbers and text parts into strings held in state machine variables. For floats, the
 * format text is first reduced to a digit count, which then selects shortest or fixed notation; an
 * unknown format is logged and falls back to shortest. Joining builds the whole text in a member
 * buffer before storing it.
 */
#include "platform/fsm/actions/string_actions.h"

#include "platform/engine/float_text.h"

#include <charconv>
#include <cmath>

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(IntToString, Action) {
  return b.doc("Writes an int as decimal text into a string variable, for UI counters.").runs("On enter, and every frame with everyFrame. Writes stringVariable.").resultsOnly().base(FsmStateAction::Type())
      .field("intVariable", &IntToString::intVariable, "The int turned into decimal text.")
      .field("stringVariable", &IntToString::stringVariable, kFieldWritten, "Receives the text.")
      .field("everyFrame", &IntToString::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void IntToString::Reset() {
  intVariable = {};
  stringVariable = {};
  everyFrame = false;
}

void IntToString::DoWork() {
  // A 32-bit int needs at most 11 characters, as in -2147483648. to_chars writes no terminator, so
  // the string is built from the pointer range.
  char text[16];
  auto end = std::to_chars(text, text + sizeof text, intVariable.value()).ptr;
  stringVariable.setValue(std::string(text, end));
}

KESTRANE_DESCRIBE(FloatToString, Action) {
  return b.doc("Writes a float as text into a string variable, with an optional number format.").runs("On enter, and every frame with everyFrame. Writes stringVariable.").resultsOnly().base(FsmStateAction::Type())
      .field("floatVariable", &FloatToString::floatVariable, "The float turned into text.")
      .field("format", &FloatToString::format, "Empty: the shortest text that reads back as the number; \"F<n>\" or a pattern such as \"0.00\": n digits after the point.")
      .field("stringVariable", &FloatToString::stringVariable, kFieldWritten, "Receives the text.")
      .field("everyFrame", &FloatToString::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void FloatToString::Reset() {
  floatVariable = {};
  format = {};
  stringVariable = {};
  everyFrame = false;
}

// Returns 0 to 9 for a fixed number of decimals, -1 for the shortest text and -2 for a format it
// does not know. Callers have to handle -2 themselves, since formatFloat treats any negative count
// as shortest.
int floatFormatDecimals(const std::string& f) {
  if (f.empty()) return -1;
  auto digitsOnly = [](const std::string& s, char digit) {
    for (char c : s)
      if (c != digit) return false;
    return true;
  };
  // The size limit leaves stoi one or two digits, so it cannot overflow. "F2" gives 2, while "F12"
  // parses as 12 and is rejected as above 9.
  if ((f[0] == 'F' || f[0] == 'f') && f.size() >= 2 && f.size() <= 3 &&
      f.find_first_not_of("0123456789", 1) == std::string::npos) {
    int n = std::stoi(f.substr(1));
    return n <= 9 ? n : -2;
  }
  const size_t dot = f.find('.');
  // Without a point only zeros are accepted: "0" and "00" both mean no decimals, and a lone "F"
  // ends up here as unknown.
  if (dot == std::string::npos) return digitsOnly(f, '0') ? 0 : -2;
  const std::string before = f.substr(0, dot), after = f.substr(dot + 1);
  // A zero is required before the point but not after it: "0.00" gives 2, "0." gives 0 and ".00"
  // is unknown.
  if (before.empty() || !digitsOnly(before, '0') || !digitsOnly(after, '0') || after.size() > 9) return -2;
  return static_cast<int>(after.size());
}

std::string formatFloat(float value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  std::string s = decimals < 0 ? shortestFloatText(value) : fixedFloatText(value, decimals);
  // "-0.00" has only zeros and points after its sign, so it becomes "0.00"; "-0.04" contains a 4
  // and keeps the sign.
  if (s == "-0" || (s.size() > 2 && s.rfind("-0.", 0) == 0 && s.find_first_not_of("0.", 1) == std::string::npos))
    s.erase(0, 1);  // a value that rounds to zero shows no sign
  return s;
}

void FloatToString::DoWork() {
  const std::string& f = format.value();
  int decimals = floatFormatDecimals(f);
  if (decimals == -2) {
    // Remembers the last bad format so that running every frame logs it once; a different bad
    // format is logged anew.
    if (warnedFormat_ != f) {
      engine().log.warning("FloatToString: unknown format '" + f + "' (expected empty, F<n> or a pattern like 0.00)");
      warnedFormat_ = f;
    }
    decimals = -1;
  }
  stringVariable.setValue(formatFloat(floatVariable.value(), decimals));
}

KESTRANE_DESCRIBE(BuildString, Action) {
  return b.doc("Joins string parts with a separator into a string variable.").runs("On enter, and every frame with everyFrame. Writes storeResult.").resultsOnly().base(FsmStateAction::Type())
      .field("stringParts", &BuildString::stringParts, "The texts joined, in order.")
      .field("separator", &BuildString::separator, "Put between the parts.")
      .field("addToEnd", &BuildString::addToEnd, "On: the separator also follows the last part.")
      .field("storeResult", &BuildString::storeResult, kFieldWritten, "Receives the joined text.")
      .field("everyFrame", &BuildString::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void BuildString::Reset() {
  stringParts.clear();
  separator = {};
  addToEnd = false;
  storeResult = {};
  everyFrame = false;
}

void BuildString::DoWork() {
  buffer_.clear();
  const std::string& sep = separator.value();
  for (size_t i = 0; i < stringParts.size(); ++i) {
    buffer_ += stringParts[i].value();
    // Parts "a" and "b" with separator ", " give "a, b", or "a, b, " with addToEnd. An empty list
    // gives an empty text either way.
    if (i + 1 < stringParts.size() || addToEnd) buffer_ += sep;
  }
  storeResult.setValue(buffer_);
}

}  // namespace kestrane
