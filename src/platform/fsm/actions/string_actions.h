#pragma once
// Standard actions that turn numbers into text and join texts, so that content can show a
// count or a time in a UI text.
#include <vector>

#include "platform/fsm/action.h"

namespace kestrane {

// Writes an int as decimal text into `stringVariable`.
class IntToString : public EveryFrameAction {
  KESTRANE_TYPE(IntToString)
 public:
  FsmInt intVariable;
  FsmString stringVariable;
  void Reset() override;

 protected:
  void DoWork() override;
};

// Writes a float as text into `stringVariable`. `format` is empty (the shortest text that reads
// back as the same number), "F<n>" or a pattern such as "0.00" (n digits after the point).
class FloatToString : public EveryFrameAction {
  KESTRANE_TYPE(FloatToString)
 public:
  FsmFloat floatVariable;
  FsmString format;
  FsmString stringVariable;
  void Reset() override;

 protected:
  void DoWork() override;

 private:
  std::string warnedFormat_;  // a bad format is reported once, not every frame
};

// Joins `stringParts` with `separator` (also after the last part with `addToEnd`).
class BuildString : public EveryFrameAction {
  KESTRANE_TYPE(BuildString)
 public:
  std::vector<FsmString> stringParts;
  FsmString separator;
  bool addToEnd = false;
  FsmString storeResult;
  void Reset() override;

 protected:
  void DoWork() override;

 private:
  std::string buffer_;  // reused, so that an every-frame join allocates only when it grows
};

// The digits after the point that a float format asks for: -1 for the shortest text, -2 when
// the format is not understood.
int floatFormatDecimals(const std::string& format);
// A float as text with the given number of decimals (-1: shortest round-trip text).
std::string formatFloat(float value, int decimals);

}  // namespace kestrane
