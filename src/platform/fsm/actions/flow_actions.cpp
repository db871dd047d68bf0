/*
 * Counts time, sends events and writes log lines. Wait and SendEvent set their count to zero on
 * enter, add frame time in the update pass, and end by finishing and then sending; DebugLog does
 * its work on enter and takes part in no pass. Wait keeps its count in a record outside the
 * action, so its virtual OnUpdate and the direct UpdateFrom share one count and one test.
 */
#include "platform/fsm/actions/flow_actions.h"

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/pass_rows.h"

namespace kestrane {

KESTRANE_DESCRIBE_PLANNED(Wait, Action) {
  return b.doc("Sends finishEvent and finishes after time seconds of frame time.").runs("Counts frame time every frame from enter; after time seconds it sends finishEvent and finishes (time 0 or less: at once, on enter).").base(describedType<FsmStateAction>).field("time", &Wait::time, kFieldHotValue, "Seconds to wait.").field("finishEvent", &Wait::finishEvent, "Sent when the time is up.").build();
}

// Many machines wait at once: the passes call it directly, from its record.
const FsmPassRows Wait::kRows = FsmPassRows::of<Wait>();

void Wait::Reset() {
  time = 1.0f;
  finishEvent = {};
}

// The cast relies on the record having been made from Wait's own kRows, which the constructor
// sets. A subclass that sets rows with records of its own replaces that record.
float& Wait::elapsed() const { return recordValues(*static_cast<FsmRecord<Wait>*>(passCells())).elapsed; }

void Wait::OnEnter() {
  elapsed() = 0;
  if (time.value() <= 0) timeUp();
}

// Finishes before sending, because the event may leave this state and enter it again at once; a
// Finish after the send could then end the new run.
void Wait::timeUp() {
  Finish();
  FsmStateAction::SendEvent(finishEvent);
}

namespace {
// One frame's count: true once the time is up.
[[gnu::always_inline]] inline bool countFrame(float& elapsed, float time) {
  elapsed += Time::deltaTime();
  return elapsed >= time;
}
}  // namespace

void Wait::OnUpdate() {
  if (countFrame(elapsed(), time.value())) timeUp();
}

// The pass hands over only the record. The action itself is fetched just in the frame in which the
// time is up.
void Wait::UpdateFrom(FsmRecord<Wait>& r) {
  if (countFrame(recordValues(r).elapsed, cellOf<&Wait::time>(r).value())) recordAction(r).timeUp();
}

KESTRANE_DESCRIBE(SendEvent, Action) {
  return b.doc("Sends an event to this machine or to the machines an event target names, at once or after a delay.").runs("On enter with delay 0, else in the first frame after delay seconds; then it finishes (dropped when the state is left first).").base(FsmStateAction::Type())
      .field("eventTarget", &SendEvent::eventTarget, "The machines that receive the event (default: the own machine).")
      .field("sendEvent", &SendEvent::sendEvent, "The event sent.")
      .field("delay", &SendEvent::delay, "Seconds to wait before sending (0: at once).")
      .build();
}

void SendEvent::Reset() {
  eventTarget = {};
  sendEvent = {};
  delay = 0.0f;
}

void SendEvent::OnEnter() {
  elapsed_ = 0;
  // Delays below this threshold, negative ones included, send within enter; a delay of 0.001 waits
  // for an update.
  if (delay.value() < 0.0001f) {
    Finish();
    FsmStateAction::SendEvent(eventTarget, sendEvent);
  }
}

void SendEvent::OnUpdate() {
  elapsed_ += Time::deltaTime();
  // The delay is read again each frame. With a delay of 0.05 and frames of 0.02 the count goes
  // 0.02, 0.04, 0.06, and the third frame sends.
  if (elapsed_ >= delay.value()) {
    Finish();
    FsmStateAction::SendEvent(eventTarget, sendEvent);
  }
}

KESTRANE_DESCRIBE(DebugLog, Action) {
  return b.doc("Writes a text and an optional variable's value to the log at the chosen level.").runs("Once on enter, then it finishes. Writes a log line.").base(FsmStateAction::Type())
      .field("text", &DebugLog::text, "The text written.")
      .field("value", &DebugLog::value, "A variable whose value follows the text (none: the text alone).")
      .field("level", &DebugLog::level, "The log level: info, warning or error.")
      .build();
}

void DebugLog::OnEnter() {
  std::string line = text.value();
  if (!value.IsNone()) {
    json v = value.variable->dump();
    if (!line.empty()) line += ' ';
    // A string is taken as it is, since dump() would put it in quotes and escape it.
    line += v.is_string() ? v.get<std::string>() : v.dump();
  }
  engine().log.write(level, line);
  Finish();
}

}  // namespace kestrane
