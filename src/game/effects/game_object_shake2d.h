#pragma once
// Shakes an object in its plane around where it stood when the state was entered, wobbles its
// rotation, and puts it back exactly when the shake is over. A camera is shaken after the frame,
// once everything else has moved, so that what it looks at does not jitter against it.
#include "platform/engine/math.h"
#include "platform/fsm/action.h"

namespace kestrane {

class Transform;

enum class LerpInterpolationType {
  Off,
  Linear,
  Quadratic,
  EaseIn,
  EaseOut,
  Smoothstep,
  Smootherstep,
  DeltaTime,
  SimpleSine,
  DoubleSine,
  DoubleByHalfSine,
  Curve
};
template <>
struct EnumNames<LerpInterpolationType> {
  static constexpr std::array names{"Off",        "Linear",       "Quadratic", "EaseIn",     "EaseOut",
                                    "Smoothstep", "Smootherstep", "DeltaTime", "SimpleSine", "DoubleSine",
                                    "DoubleByHalfSine", "Curve"};
};

class GameObjectShake2D : public FsmStateAction {
  KESTRANE_TYPE(GameObjectShake2D)
 public:
  GameObjectShake2D() { setPasses(kUpdatePass | kLateUpdatePass); }

  FsmOwnerDefault gameObject;
  FsmFloat setTime;
  FsmFloat shakeAmount;
  LerpInterpolationType interpolation = LerpInterpolationType::Off;
  FsmFloat shakeSpeed;
  FsmAnimationCurve lerpCurve;
  FsmFloat rotationAmount;
  FsmBool exitOnFinish;
  FsmEvent exit;
  FsmBool loop;

  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  std::string ErrorCheck() override;

  float GetInterpolation(float t, LerpInterpolationType type);
  void doSetup();
  void DoObjShake();
  void DoObjShakeLerp();
  void DoObjShakerotation();

  // Working state, public for the dump and for tests; content never writes it.
  Ref<GameObject> gameObject2;
  Vector2 originalPos;
  Vector3 originalPosFirstPass;
  Quaternion OriginalRot;
  Vector2 newPos;
  Quaternion newPosRot;
  float shakeTime = 0;
  float lerpFactor = 0.5f;
  float t = 0;
  float rotationIntent = 0;
  bool lerpOn = true;
  bool animationCurvebool = false;
  bool rotation = false;
  bool isCamera = false;

 private:
  Transform* target() const;
};

// Normalised linear interpolation along the shorter way, t clamped to 0 .. 1.
Quaternion nlerpClamped(Quaternion a, Quaternion b, float t);

}  // namespace kestrane
