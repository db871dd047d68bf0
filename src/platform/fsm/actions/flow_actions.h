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
  static void* operator new(size_t size) { return allocateApart(size); }
  static void operator delete(void* p) noexcept { releaseApart(p); }
  Wait() {
    setPasses(kUpdatePass);
    setRows(kRows);
  }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  // The frame pass runs from a record (pass_cells.h): the cell of `time` and the time counted
  // since enter.
  struct Record {
    float elapsed;
  };
  static void UpdateFrom(FsmRecord<Wait>& r);

 private:
  float& elapsed() const;
  void timeUp();
  static const FsmPassRows kRows;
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
