#pragma once
// A state machine on a scene object: states of actions, transitions on events, variables.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/cast_hit2d.h"
#include "platform/engine/component.h"
#include "platform/engine/contact_family.h"
#include "platform/fsm/action.h"
#include "platform/fsm/parameters.h"
#include "platform/fsm/variables.h"

namespace kestrane {

class FsmState;

struct FsmTransition {
  FsmEvent event;
  FsmState* to;
};

class FsmState {
 public:
  std::string name;
  std::vector<std::unique_ptr<FsmStateAction>> actions;
  std::vector<FsmTransition> transitions;
  FsmState* transitionFor(FsmEvent e) const;

 private:
  friend class Fsm;
  // The actions with work in each per-step pass, in list order: a machine's slot in a pass
  // holds these, each in its place.
  std::vector<FsmStateAction*> passActions_[kFsmPasses];
};

class Fsm final : public Component, public ContactReceiver {
  KESTRANE_TYPE(Fsm)
 public:
  Fsm();
  ~Fsm() override;

 private:
  FsmState* active_ = nullptr;
  uint64_t changeCount_ = 0;  // grows with every state change
  int64_t haltedFrame_ = -1;
  int unfinished_ = 0;  // actions of the active state that have not finished
  bool exiting_ = false;
  bool fixedUpdate_ = false;
  bool lateUpdate_ = false;
  // In the pass lists: started, enabled on an active object, not destroyed, not stopped by the
  // loop guard. Only then do the machine's slots hold its actions.
  bool inPasses_ = false;
  int64_t countedFrame_ = -1;
  int changesThisFrame_ = 0;
  uint32_t passSlot_[kFsmPasses] = {FsmPassList::kNoSlot, FsmPassList::kNoSlot, FsmPassList::kNoSlot};

 public:
  std::string name;
  VariableSet variables;
  // The outcome of the latest 2D cast an action of this machine handed over, hit or miss; the
  // hit-query actions read it.
  CastHit2D lastRaycastHit2D;

  // Building (content loader, tests).
  FsmState* addState(const std::string& stateName);
  FsmState* findState(const std::string& stateName) const;
  template <class A>
  A* addAction(FsmState* s) {
    auto a = std::make_unique<A>();
    A* raw = a.get();
    adopt(s, std::move(a));
    return raw;
  }
  void adopt(FsmState* s, std::unique_ptr<FsmStateAction> a);
  void addTransition(FsmState* from, const std::string& event, FsmState* to);
  void addGlobalTransition(const std::string& event, FsmState* to);
  void setStartState(FsmState* s) { start_ = s; }
  const std::vector<std::unique_ptr<FsmState>>& states() const { return states_; }
  const std::vector<FsmTransition>& globalTransitions() const { return global_; }
  FsmState* startState() const { return start_; }

  // Running.
  FsmState* activeState() const { return active_; }
  const std::string& activeStateName() const;
  // Changes state at once when the active state (or a global transition) answers the event.
  void SendEvent(FsmEvent e);
  void SendEvent(const std::string& eventName) { SendEvent(FsmEvent::named(eventName)); }
  // Sends to the machines a target names, from this machine. An event a machine is sent while
  // it leaves a state (from an "on exit" hook) reaches it once the next state has been entered.
  void SendEvent(const FsmEventTarget& target, FsmEvent e);
  // The machines a target other than "self" names: the same rule for actions, event lists and
  // every other sender.
  static void SendToTarget(const FsmEventTarget& target, FsmEvent e);
  // "Ball/Motion": the object's path and the machine's name.
  std::string path() const;

  // Delivery switches; once on they stay on.
  void handleFixedUpdate() { handlePass(FsmPass::FixedUpdate); }
  void handleLateUpdate() { handlePass(FsmPass::LateUpdate); }
  // Contacts of the own object of that kind (of any family) reach the active state's actions:
  // with any party, or, for a listener that acts only on parties of one tag, with those.
  void handleContact(ContactKindId k, const std::string* partyTag = nullptr);
  bool handlesFixedUpdate() const { return fixedUpdate_; }
  bool handlesLateUpdate() const { return lateUpdate_; }
  bool handlesContact(ContactKindId k) const { return contacts_.has(k); }

  // Prepares (preprocess, then init of every action) once; content-built machines prepare at
  // Awake, tests may call it directly.
  void prepare();
  bool prepared() const { return prepared_; }
  // Enters the start state (at Start); tests may call it.
  void begin();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // One machine's passes alone; the engine runs machines a run at a time (runHook).
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void runHook(Hook h, Component* const* run, size_t n) override;
  void destroyRequested() override;
  void OnDestroy() override;

  void OnContact(const ContactEvent& contact) override;

  // Framework lookups.
  // The machine named `fsmName` on the object; none or empty gives the first; an unknown name
  // logs "Could not find FSM: " + name and gives the first. No machine at all gives none.
  static Fsm* Find(GameObject* o, const std::string& fsmName);
  // Every machine changes state at most this often in one frame.
  static constexpr int kMaxStateChangesPerFrame = 1000;

 private:
  void enter(FsmState* s);
  void exitActive();
  void changeState(FsmState* to, FsmEvent cause);
  void checkFinished(FsmState* s);
  bool halted() const;
  void handlePass(FsmPass p);
  void updateHooks() { setHooks(kUpdate | (fixedUpdate_ ? kFixedUpdate : 0) | (lateUpdate_ ? kLateUpdate : 0)); }

  // Upkeep of the pass lists.
  friend class FsmPassList;
  bool takesPass(FsmPass p) const {
    return p == FsmPass::Update || (p == FsmPass::FixedUpdate ? fixedUpdate_ : lateUpdate_);
  }
  uint32_t passCapacity(FsmPass p) const;
  void updateInPasses();
  void fillSlot(FsmPass p);
  void clearSlots();
  void leavePasses();
  void actionFinished(FsmStateAction& a);
  void finishedCheck() { checkFinished(active_); }
  // Machines the loop guard stopped for a frame run again in the next one.
  static void resumeHalted();
  static std::vector<Fsm*>& haltedMachines();

  std::vector<std::unique_ptr<FsmState>> states_;
  std::vector<FsmTransition> global_;
  FsmState* start_ = nullptr;
  bool prepared_ = false;
  ContactKinds contacts_;
  static constexpr uint8_t kMaxExitEvents = 4;
  std::array<FsmEvent, kMaxExitEvents> exitEvents_{};
  uint8_t exitEventCount_ = 0;
  friend class FsmStateAction;
};

// Framework services.
// Weighted pick: r uniform in [0, total]; the first i with r < w[i] (after subtracting the
// weights before it), else -1.
int weightedPick(const std::vector<float>& weights);
// Layer list to mask: bit (n mod 32) per listed n, all 32 bits inverted when asked, and an
// empty result replaced by every layer but layer 2.
uint32_t layerListToMask(const std::vector<int>& layers, bool invert);
// The same for a list of int parameters, each read now.
uint32_t layerListToMask(const std::vector<FsmInt>& layers, bool invert);
// The machine's int variable of that name, else the global one, else a detached int that reads
// the machine's same-named variable of another kind converted to int (or 0) and that nothing
// else sees.
FsmInt findIntVariable(const Fsm* fsm, const std::string& name);

}  // namespace kestrane
