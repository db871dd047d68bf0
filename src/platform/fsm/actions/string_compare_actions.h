#pragma once
// Standard actions that test a string: against another (StringCompare), or against a list of
// cases, each with its event (StringSwitch), so that a level can branch on a language, a name
// or a typed text.
#include <vector>

#include "platform/fsm/action.h"

namespace kestrane {

class StringCompare : public EveryFrameAction {
  KESTRANE_TYPE(StringCompare)
 public:
  FsmString stringA;
  FsmString stringB;
  FsmBool ignoreCase;
  FsmEvent equalEvent;
  FsmEvent notEqualEvent;
  FsmBool storeResult;
  void Reset() override;

 protected:
  void DoWork() override;
};

// Sends the event of the first case equal to the string, or `noMatchEvent` when none is.
class StringSwitch : public EveryFrameAction {
  KESTRANE_TYPE(StringSwitch)
 public:
  FsmString stringVariable;
  std::vector<FsmString> compareTo;
  std::vector<FsmEvent> sendEvent;
  FsmEvent noMatchEvent;
  void Reset() override;
  // Every case needs its event.
  void checkLoaded(LoadContext& ctx) const override;

 protected:
  void DoWork() override;
};

// Byte-wise equality, with ASCII letters folded when `ignoreCase` (other letters compare exactly).
bool stringsEqual(const std::string& a, const std::string& b, bool ignoreCase);

}  // namespace kestrane
