/*
 * Chooses an event from the text of a string, either by comparing it with one other or by walking
 * a list of cases. The loader calls Reset, then fills the fields from content, and DoWork reads
 * them again on each run. An event can move the machine to another state, so each DoWork sends a
 * single one and does it last.
 */
#include "platform/fsm/actions/string_compare_actions.h"

namespace kestrane {

bool stringsEqual(const std::string& a, const std::string& b, bool ignoreCase) {
  // Folding turns one byte into one byte, so texts of different length differ under ignoreCase
  // too. The loop below also relies on this when it indexes b by a's size.
  if (a.size() != b.size()) return false;
  if (!ignoreCase) return a == b;
  // Bytes outside A-Z pass unchanged and no locale is consulted: 'Q' (81) becomes 81 - 65 + 97 =
  // 113, which is 'q'.
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

KESTRANE_DESCRIBE(StringCompare, Action) {
  return b.doc("Compares two strings and sends equalEvent or notEqualEvent, storing whether they are equal.").runs("On enter, and every frame with everyFrame. Writes storeResult; sends equalEvent or notEqualEvent.").base(FsmStateAction::Type())
      .field("stringA", &StringCompare::stringA, "The first string.")
      .field("stringB", &StringCompare::stringB, "The second string.")
      .field("ignoreCase", &StringCompare::ignoreCase, "On: A-Z and a-z count as the same letters (other letters compare exactly).")
      .field("equalEvent", &StringCompare::equalEvent, "Sent when the strings are equal.")
      .field("notEqualEvent", &StringCompare::notEqualEvent, "Sent when they differ.")
      .field("storeResult", &StringCompare::storeResult, kFieldWritten, "Receives whether they are equal.")
      .field("everyFrame", &StringCompare::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void StringCompare::Reset() {
  stringA = {};
  stringB = {};
  ignoreCase = false;
  equalEvent = notEqualEvent = {};
  storeResult = {};
  everyFrame = false;
}

void StringCompare::DoWork() {
  const bool equal = stringsEqual(stringA.value(), stringB.value(), ignoreCase.value());
  // Stored before the event goes out, so that the actions of a state it leads to already read this
  // outcome.
  storeResult.setValue(equal);
  SendEvent(equal ? equalEvent : notEqualEvent);
}

KESTRANE_DESCRIBE(StringSwitch, Action) {
  return b.doc("Sends the event of the first case a string equals, or noMatchEvent.").runs("On enter, and every frame with everyFrame. Sends one event of sendEvent, or noMatchEvent.").base(FsmStateAction::Type())
      .field("stringVariable", &StringSwitch::stringVariable, "The string tested.")
      .field("compareTo", &StringSwitch::compareTo, "The cases, tested in order (exactly, case and all).")
      .field("sendEvent", &StringSwitch::sendEvent, "The event of each case, in the same order (one per case).")
      .field("noMatchEvent", &StringSwitch::noMatchEvent, "Sent when no case equals the string.")
      .field("everyFrame", &StringSwitch::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void StringSwitch::Reset() {
  stringVariable = {};
  compareTo.clear();
  sendEvent.clear();
  noMatchEvent = {};
  everyFrame = false;
}

void StringSwitch::checkLoaded(LoadContext& ctx) const {
  // Two empty lists pass, and the action then sends noMatchEvent on each run.
  if (compareTo.size() == sendEvent.size()) return;
  PathStep at(ctx, std::string("sendEvent"));
  ctx.fail("one event for each of the " + std::to_string(compareTo.size()) + " cases of compareTo (there are " +
           std::to_string(sendEvent.size()) + ")");
}

void StringSwitch::DoWork() {
  const std::string& s = stringVariable.value();
  // The first equal case wins, so a later duplicate is never reached: with the cases "en", "de",
  // "en", the text "en" sends event 0.
  for (size_t i = 0; i < compareTo.size() && i < sendEvent.size(); ++i)
    if (compareTo[i].value() == s) {
      SendEvent(sendEvent[i]);
      return;
    }
  SendEvent(noMatchEvent);
}

}  // namespace kestrane
