#include "platform/fsm/action.h"

#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"
#include "platform/fsm/pass_rows.h"

namespace kestrane {

const TypeInfo& FsmStateAction::Type() {
  static const TypeInfo t = TypeBuilder<FsmStateAction>("FsmStateAction", TypeCategory::Action)
                                .field("enabled", &FsmStateAction::enabled, "Off: the action counts as finished as soon as its state is entered and never runs.")
                                .build();
  return t;
}

FsmStateAction::~FsmStateAction() { MachineArena::release(cells_); }

// A subclass's constructor may set rows of its own after its base's. Rows without records keep
// the base's record (its working values live there); rows with records replace it. A record
// keeps the hot fields of its type's description, its bases' included.
void FsmStateAction::setRows(const FsmPassRows& rows) {
  rows_ = &rows;
  if (!rows.makeCells) return;
  // The base's parameters move their values from the old record to the new one.
  FsmPassCells* old = cells_;
  cells_ = rows.makeCells(*this);
  layout_ = &rows.layout();
  cells_->machine = fsm_;
  MachineArena::release(old);
}

void* pass_records::cellOf(const void* parameter, uint16_t fromAction) {
  auto* a = static_cast<FsmStateAction*>(const_cast<void*>(static_cast<const void*>(static_cast<const std::byte*>(parameter) - fromAction)));
  return reinterpret_cast<std::byte*>(a->cells_) + a->layout_->find(fromAction)->at;
}

bool FsmStateAction::runsFromCells() const {
  return directRows_ && cells_ && rows_->makeCells && *rows_->type == typeid(*this);
}

void FsmStateAction::Finish() {
  if (finished_) return;
  finished_ = true;
  if (fsm_ && active_ && fsm_->active_ == state_) fsm_->actionFinished(*this);
}

FsmPassList::Row FsmStateAction::rowFor(FsmPass p) const {
  static const FsmPassList::Row kVirtual[kFsmPasses] = {&pass_rows::row<FsmPass::Update, FsmStateAction, false>,
                                                         &pass_rows::row<FsmPass::FixedUpdate, FsmStateAction, false>,
                                                         &pass_rows::row<FsmPass::LateUpdate, FsmStateAction, false>};
  const auto i = static_cast<size_t>(p);
  if (directRows_ && rows_ && *rows_->type == typeid(*this)) return rows_->rows[i];
  return kVirtual[i];
}

GameObject* FsmStateAction::Owner() const { return fsm_ ? &fsm_->gameObject() : nullptr; }

GameObject* FsmStateAction::resolve(const FsmOwnerDefault& target) const {
  switch (target.mode) {
    case FsmOwnerDefault::Mode::Unset: return nullptr;
    case FsmOwnerDefault::Mode::Owner: return Owner();
    case FsmOwnerDefault::Mode::Variable: return target.gameObject.value().get();
  }
  return nullptr;
}

void FsmStateAction::SendEvent(const FsmEvent& e) {
  if (fsm_) fsm_->SendEvent(e);
}

void FsmStateAction::SendEvent(const FsmEventTarget& target, const FsmEvent& e) {
  if (fsm_) fsm_->SendEvent(target, e);
}

void FsmStateAction::LogError(const std::string& text) const { engine().log.error(text); }

}  // namespace kestrane
