#pragma once
// Plays an animator controller on its object: the active state's clip is sampled every frame,
// after the behaviour and machine hooks, and the state changes when one of its transitions'
// conditions hold (and its exit time has come). Triggers stay set until a transition that
// tests them is taken.
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/engine/component.h"

namespace kestrane {

class Animator : public Component {
  KESTRANE_TYPE(Animator)
 public:
  Animator() { setHooks(0); }  // the animation pass drives it
  ~Animator() override;

  AnimatorController controller;
  float speed = 1;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  void SetInteger(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  bool GetBool(const std::string& name) const;  // triggers too
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  // Jumps to the state at its clip's start; an unknown name warns and changes nothing.
  void Play(const std::string& stateName);

  // The active state, none before the first animation pass.
  const std::string& stateName() const;
  float stateTime() const { return time_; }
  // Time in lengths of the state's clip (1 at its end; a clip of no length counts as ended).
  float normalizedTime() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // One animation pass: transitions, then the clip sampled at the new time.
  void advance(float dt);

 private:
  struct Value {
    bool b = false;
    int i = 0;
    float f = 0;
  };
  int parameter(const std::string& name, AnimatorParameterType type, bool triggerOrBool = false) const;
  bool holds(const AnimatorCondition& c) const;
  bool tryTransitions();
  void enterState(int s);
  void sample();
  // Values from the controller's defaults and targets from its paths, once, when first needed
  // (at Awake for content; a controller given later in code is taken then).
  void prepare() const;
  friend void dumpAnimator(const Describable* d, json& out);

  mutable bool prepared_ = false;
  mutable std::vector<Value> values_;
  mutable std::vector<Ref<GameObject>> targets_;  // per binding of every clip, in order
  mutable std::vector<size_t> firstBinding_;      // per state: its first entry in targets_
  int state_ = -1;
  float time_ = 0;
};

}  // namespace kestrane
