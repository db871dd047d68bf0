#pragma once
// Standard actions for timing and events.
#include "platform/engine/log.h"
#include "platform/fsm/action.h"

namespace kestrane {

// After `time` seconds of frame time, sends `finishEvent` and finishes.
class Wait : public FsmStateAction {
  KESTRANE_TYPE(Wait)
 public:
  FsmFloat time = 1.0f;
  FsmEvent finishEvent;
  Wait() { setPasses(kUpdatePass); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  float elapsed_ = 0;
};

// Sends at once (delay 0) or after `delay` seconds, then finishes. A delayed send is dropped
// when the state is left first.
class SendEvent : public FsmStateAction {
  KESTRANE_TYPE(SendEvent)
 public:
  FsmEventTarget eventTarget;
  FsmEvent sendEvent;
  FsmFloat delay;
  SendEvent() { setPasses(kUpdatePass); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  float elapsed_ = 0;
};

// Writes the text, then the value, to the log.
class DebugLog : public FsmStateAction {
  KESTRANE_TYPE(DebugLog)
 public:
  FsmString text;
  FsmVarAny value;
  LogLevel level = LogLevel::Info;
  DebugLog() { setPasses(0); }
  void OnEnter() override;
};

}  // namespace kestrane
