#pragma once
// The base of every state-machine action: hooks the framework calls, finishing, and the
// services actions lean on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/describe.h"
#include "platform/fsm/machine_arena.h"
#include "platform/fsm/parameters.h"
#include "platform/fsm/pass_list.h"
#include "platform/engine/contact_family.h"

namespace kestrane {

class Fsm;
class FsmState;
struct FsmPassRows;

class FsmStateAction : public Describable {
 public:
  static const TypeInfo& Type();
  const TypeInfo& type() const override { return Type(); }
  ~FsmStateAction() override;

  // Content may switch an action off; a disabled action counts as finished at once.
  bool enabled = true;

  // The per-step passes the action has work in: the machine's passes walk only the actions that
  // do. Every pass unless the action's constructor says less; it does not change afterwards.
  enum Pass : uint8_t { kUpdatePass = 1, kFixedUpdatePass = 2, kLateUpdatePass = 4, kEveryPass = 7 };
  bool worksIn(Pass p) const { return (passes_ & p) != 0; }
  bool worksIn(FsmPass p) const { return (passes_ & (1u << static_cast<unsigned>(p))) != 0; }
  // How the pass lists run this action in pass p, and what its entries there hold: the action,
  // or the cells its direct rows run from (pass_cells.h).
  FsmPassList::Row rowFor(FsmPass p) const;
  void* passTarget() { return runsFromCells() ? static_cast<void*>(cells_) : this; }
  // Off, the passes run every action through its virtual hooks, never through the direct rows or
  // the cells its type has (pass_rows.h): for checking that both ways play the same game. Set
  // while no machine is in a state.
  static void useDirectRows(bool on) { directRows_ = on; }

  // Actions come from the machines' arena, next to the variables made with them, which the
  // passes read with them. A type that runs from cells (pass_cells.h) puts its actions out of
  // the passes' way instead, with an operator new and delete that call allocateApart and
  // releaseApart.
  static void* operator new(size_t size) { return MachineArena::allocate(size, alignof(std::max_align_t)); }
  static void operator delete(void* p) noexcept { MachineArena::release(p); }
  static void* allocateApart(size_t size) {
    return MachineArena::allocate(size, alignof(std::max_align_t), MachineArena::Stream::Actions);
  }
  static void releaseApart(void* p) noexcept { MachineArena::release(p); }

  // Editor defaults; called once when the action is made, before content values are read.
  virtual void Reset() {}
  // Once per action when the machine is prepared, before it first runs (state and list order).
  virtual void OnPreprocess() {}
  // Once per action, after every action has been preprocessed.
  virtual void Init() {}
  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnExit() {}

  // A contact of the machine's own object, of a kind (of any family) the machine was asked to
  // deliver; `contact.as(kind)` gives the record of the family the action knows.
  virtual void DoContact(const ContactEvent&) {}

  // Editor-time check; empty when all is well.
  virtual std::string ErrorCheck() { return {}; }

  // Done: no more per-frame, physics-step or after-frame hooks until the state is entered again.
  void Finish();
  bool Finished() const { return finished_; }
  bool Active() const { return active_; }

  Fsm& fsm() const { return *fsm_; }
  FsmState& state() const { return *state_; }
  GameObject* Owner() const;
  // The object an owner target names: the own object, the variable's object, or none.
  GameObject* resolve(const FsmOwnerDefault& target) const;

  void SendEvent(const FsmEvent& e);
  void SendEvent(const FsmEventTarget& target, const FsmEvent& e);
  // The action log: an error line tied to this action.
  void LogError(const std::string& text) const;

 protected:
  void setPasses(uint8_t passes) { passes_ = passes; }
  // Hooks the passes may call directly, a row of actions of the type at a time (pass_rows.h).
  // A type that runs from records (pass_cells.h) gets its record here, in its constructor.
  void setRows(const FsmPassRows& rows);
  FsmPassCells* passCells() const { return cells_; }

 private:
  friend class Fsm;
  friend class FsmState;
  friend void* pass_records::cellOf(const void*, uint16_t);
  // The record is used by the rows of exactly its type; a subclass runs through the virtual table.
  bool runsFromCells() const;
  Fsm* fsm_ = nullptr;
  FsmState* state_ = nullptr;
  bool active_ = false;
  bool finished_ = false;
  uint8_t passes_ = kEveryPass;
  const FsmPassRows* rows_ = nullptr;
  FsmPassCells* cells_ = nullptr;
  static inline bool directRows_ = true;
  const FsmRecordLayout* layout_ = nullptr;  // how cells_ is laid out
};

// The common shape of a standard action: its work once on enter, then, with `everyFrame`,
// again every frame. Without `everyFrame` it finishes on enter, before the work, so that an
// event the work sends may re-enter the state cleanly.
class EveryFrameAction : public FsmStateAction {
 public:
  EveryFrameAction() { setPasses(kUpdatePass); }
  bool everyFrame = false;
  void OnEnter() override {
    if (!everyFrame) Finish();
    DoWork();
  }
  void OnUpdate() override { DoWork(); }

 protected:
  virtual void DoWork() = 0;
};

}  // namespace kestrane
