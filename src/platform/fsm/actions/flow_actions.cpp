/*
 * Runs two countdowns and a log write as state actions. Entering the state restarts a count; a
 * delay of nothing is settled on enter, and otherwise the per-frame hook adds frame time until the
 * limit is reached. The timers call Finish before they send, because the event may re-enter this
 * state, and a Finish afterwards would then end the new run.
 */
#include "platform/fsm/actions/flow_actions.h"

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

KESTRANE_DESCRIBE(Wait, Action) {
  return b.doc("Sends finishEvent and finishes after time seconds of frame time.").base(FsmStateAction::Type()).field("time", &Wait::time).field("finishEvent", &Wait::finishEvent).build();
}

void Wait::Reset() {
  time = 1.0f;
  finishEvent = {};
}

void Wait::OnEnter() {
  elapsed_ = 0;
  if (time.value() <= 0) {
    Finish();
    FsmStateAction::SendEvent(finishEvent);
  }
}

void Wait::OnUpdate() {
  elapsed_ += Time::deltaTime();
  // time is read again on each update, so a bound variable can change a wait in progress. With
  // time 1 and frames of 0.4 s the sums are 0.4, 0.8 and 1.2, so the third update fires.
  if (elapsed_ >= time.value()) {
    Finish();
    FsmStateAction::SendEvent(finishEvent);
  }
}

KESTRANE_DESCRIBE(SendEvent, Action) {
  return b.doc("Sends an event to this machine or to the machines an event target names, at once or after a delay.").base(FsmStateAction::Type())
      .field("eventTarget", &SendEvent::eventTarget)
      .field("sendEvent", &SendEvent::sendEvent)
      .field("delay", &SendEvent::delay)
      .build();
}

void SendEvent::Reset() {
  eventTarget = {};
  sendEvent = {};
  delay = 0.0f;
}

void SendEvent::OnEnter() {
  elapsed_ = 0;
  if (delay.value() < 0.0001f) {
    Finish();
    // Qualified because inside this class the bare name SendEvent means the class, not the base's
    // function.
    FsmStateAction::SendEvent(eventTarget, sendEvent);
  }
}

void SendEvent::OnUpdate() {
  elapsed_ += Time::deltaTime();
  if (elapsed_ >= delay.value()) {
    Finish();
    FsmStateAction::SendEvent(eventTarget, sendEvent);
  }
}

KESTRANE_DESCRIBE(DebugLog, Action) {
  return b.doc("Writes a text and an optional variable's value to the log at the chosen level.").base(FsmStateAction::Type())
      .field("text", &DebugLog::text)
      .field("value", &DebugLog::value)
      .field("level", &DebugLog::level)
      .build();
}

void DebugLog::OnEnter() {
  std::string line = text.value();
  if (!value.IsNone()) {
    json v = value.variable->dump();
    if (!line.empty()) line += ' ';
    // A string value goes in without the quotes that JSON text would put round it.
    line += v.is_string() ? v.get<std::string>() : v.dump();
  }
  engine().log.write(level, line);
  Finish();
}

}  // namespace kestrane
