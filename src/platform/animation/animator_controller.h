#pragma once
// What an Animator plays, as content writes it: parameters, states that each play a clip, and
// transitions between them on conditions and exit times. A clip holds keyframed curves on the
// position, rotation, scale, colour, sprite and active flag of its object or of a descendant.
#include <string>
#include <vector>

#include "platform/engine/describe.h"
#include "platform/engine/references.h"

namespace kestrane {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  // The value a run starts from; triggers and bools use b, ints i, floats f.
  bool b = false;
  int i = 0;
  float f = 0;
};

// What a curve drives on its target.
enum class AnimatedProperty {
  PositionX, PositionY, PositionZ,
  RotationX, RotationY, RotationZ,  // local Euler angles, degrees
  ScaleX, ScaleY, ScaleZ,
  ColorR, ColorG, ColorB, ColorA,   // the sprite's colour (or the material's)
  Active,
  Sprite
};

struct AnimationBinding {
  std::string path;  // the target, relative to the animator's object; empty for the object itself
  AnimatedProperty property = AnimatedProperty::PositionX;
  AnimationCurve curve;  // number properties
  // Stepped keys: each holds from its time until the next (active flag, sprite).
  std::vector<float> stepTimes;
  std::vector<bool> activeValues;
  std::vector<std::string> spriteValues;
};

struct AnimationClip {
  float length = 0;  // seconds; the latest key when not written
  bool loop = false;
  std::vector<AnimationBinding> bindings;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int to = 0;  // index into the states
  bool hasExitTime = false;
  float exitTime = 1;  // in lengths of the state's clip: 1 is the clip's end
  std::vector<AnimatorCondition> conditions;
};

struct AnimatorStateInfo {
  std::string name;
  AnimationClip clip;
  float speed = 1;
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateInfo> states;
  int start = 0;
  int findParameter(const std::string& name) const;
  int findState(const std::string& name) const;
};

// Reads the "controller" object of an Animator; bad content fails through the context.
void loadController(const json& j, AnimatorController& out, LoadContext& ctx);

}  // namespace kestrane
