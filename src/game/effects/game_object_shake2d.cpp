/*
 * Moves an object at random around the pose it had on enter, then restores that pose. OnEnter
 * saves the pose, fixes the easing step and makes the first move; after that one pass per frame
 * runs doSetup, which either shakes again or restores. DoObjShake picks a jump or an eased move by
 * the flags GetInterpolation set, and then wobbles the rotation. Position and rotation offsets are
 * both measured from the saved pose, so the shake does not wander off.
 */
#include "game/effects/game_object_shake2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/det_math.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

KESTRANE_DESCRIBE(GameObjectShake2D, Action) {
  return b.doc("Shakes an object in its plane for a time or without end and puts it back exactly; cameras after the frame.").runs("On enter it takes the target's pose and makes the first move; every frame (after the frame for a camera) it shakes until setTime runs out, then puts the object back every frame, and with exitOnFinish sends exit and finishes. Writes the target's local position and rotation.").base(FsmStateAction::Type())
      .field("gameObject", &GameObjectShake2D::gameObject, "The object to shake (default: the machine's own object).")
      .field("setTime", &GameObjectShake2D::setTime, "Seconds the shake lasts (loop: without end).")
      .field("shakeAmount", &GameObjectShake2D::shakeAmount, "How far from its starting place the object may move, in world units.")
      .field("interpolation", &GameObjectShake2D::interpolation, "How each move eases towards its new place (Off: jumps there).")
      .field("shakeSpeed", &GameObjectShake2D::shakeSpeed, "Speed of the eased moves (its size over 30 is the easing step).")
      .field("lerpCurve", &GameObjectShake2D::lerpCurve, "The easing curve, read with interpolation Curve.")
      .field("rotationAmount", &GameObjectShake2D::rotationAmount, "Size of the rotation wobble (0: no wobble).")
      .field("exitOnFinish", &GameObjectShake2D::exitOnFinish, "On: when the shake is over, sends exit and finishes.")
      .field("exit", &GameObjectShake2D::exit, "Sent when the shake is over, with exitOnFinish.")
      .field("loop", &GameObjectShake2D::loop, "On: the shake never ends (and exitOnFinish is switched off for good).")
      .field("shakeTime", &GameObjectShake2D::shakeTime, kFieldReadOnly, "Working state: seconds of shaking left.")
      .field("t", &GameObjectShake2D::t, kFieldReadOnly, "Working state: the easing step.")
      .field("rotationIntent", &GameObjectShake2D::rotationIntent, kFieldReadOnly, "Working state: the wobble's size this activation.")
      .field("isCamera", &GameObjectShake2D::isCamera, kFieldReadOnly, "Working state: the target is a camera, shaken after the frame.")
      .build();
}

namespace {
constexpr float kPi = 3.1415927f;
}

Quaternion nlerpClamped(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The shorter way round: q and -q are the same rotation.
  const float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1.0f : 1.0f;
  const float s = 1 - t, u = t * sign;
  // A weighted sum of two unit quaternions is shorter than one unit unless they are equal, so it
  // must be normalised to be a rotation again.
  return Quaternion{a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u}.normalized();
}

void GameObjectShake2D::Reset() {
  gameObject = FsmOwnerDefault{};
  setTime = 1.0f;
  shakeAmount = 0.02f;
  shakeSpeed = 1.0f;
  rotationAmount = 0.3f;
  exitOnFinish = false;
  loop = false;
  shakeTime = 0;
  lerpFactor = 1;
  rotation = true;
  isCamera = false;
}

// Whether the target is a camera is known only on enter, and the machine's after-frame hooks
// must be asked for before that: they are asked for always (an object that is no camera does
// nothing after the frame).
void GameObjectShake2D::OnPreprocess() { fsm().handleLateUpdate(); }

// Looked up again on each use, so an object destroyed during the shake turns the remaining passes
// into no-ops.
Transform* GameObjectShake2D::target() const {
  GameObject* o = gameObject2.get();
  return o ? &o->transform() : nullptr;
}

void GameObjectShake2D::OnEnter() {
  GameObject* o = resolve(gameObject);
  gameObject2 = Ref<GameObject>(o);
  // gameObject2 is already empty here, so the later passes find no target and return as well.
  if (!o) return;  // the action needs a target; without one it has nothing to shake
  isCamera = o->GetComponent<Camera>() != nullptr;
  const Transform& tr = o->transform();
  // The pose must be saved before DoObjShake below makes its first move, or the shaken place would
  // become the one restored at the end.
  originalPosFirstPass = tr.localPosition();
  originalPos = originalPosFirstPass.xy();
  OriginalRot = tr.localRotation();
  shakeTime = setTime.value();
  rotationIntent = rotationAmount.value();
  // The step is worked out once per activation: shakeSpeed 1 gives 1/30, about 0.033, before the
  // easing shapes it. The types that read the clock therefore sample it on enter, not every frame.
  t = GetInterpolation(std::fabs(shakeSpeed.value()) / 30.0f, interpolation);
  if (loop.value()) {
    // A factor of 0 stops the jumping move from using up shakeTime. The eased move counts down
    // regardless, so the checks of loop are what keep that one going.
    lerpFactor = 0;
    exitOnFinish = FsmBool(false);  // a looping shake never exits, in later activations too
  } else {
    lerpFactor = 1;
  }
  if (rotationAmount.value() != 0) rotation = true;
  DoObjShake();
}

void GameObjectShake2D::OnUpdate() {
  // This test and its opposite in OnLateUpdate let one of the two passes act in a frame, so time
  // is not counted down twice.
  if (!isCamera) doSetup();
}

void GameObjectShake2D::OnLateUpdate() {
  if (isCamera) doSetup();
}

std::string GameObjectShake2D::ErrorCheck() { return gameObject.isUnset() ? "Need GameObject" : std::string(); }

// Returns the easing step and, as a side effect, sets the flags that steer the moves: lerpOn
// chooses easing over jumping, and animationCurvebool chooses lerpCurve over the fixed step.
float GameObjectShake2D::GetInterpolation(float t0, LerpInterpolationType type) {
  auto smooth = [this](bool curve) {
    lerpOn = true;
    animationCurvebool = curve;
  };
  switch (type) {
    case LerpInterpolationType::Off:
      lerpOn = false;
      animationCurvebool = false;
      return t0;
    case LerpInterpolationType::Linear:
      // Leaves both flags as they are; easing here relies on lerpOn starting out true.
      return t0;
    case LerpInterpolationType::Quadratic:
      smooth(false);
      return t0 * t0;
    case LerpInterpolationType::EaseIn:
      smooth(false);
      // The easing shapes the size of the step, not progress through the shake: for t0 = 1/30 this
      // gives about 0.0014, while EaseOut gives about 0.052.
      return 1.0f - detmath::cos(t0 * kPi * 0.5f);
    case LerpInterpolationType::EaseOut:
      smooth(false);
      return detmath::sin(t0 * kPi * 0.5f);
    case LerpInterpolationType::Smoothstep:
      smooth(false);
      return t0 * t0 * (3.0f - 2.0f * t0);
    case LerpInterpolationType::Smootherstep:
      smooth(false);
      return t0 * t0 * t0 * (10.0f + t0 * (6.0f * t0 - 15.0f));
    case LerpInterpolationType::DeltaTime:
      smooth(false);
      return Time::deltaTime() * t0;
    case LerpInterpolationType::SimpleSine:
      smooth(false);
      // The sine can be negative; the moves that use the step clamp it to 0 before blending.
      return detmath::sin(Time::timeSinceLevelLoad()) * t0;
    case LerpInterpolationType::DoubleSine:
      smooth(false);
      return detmath::sin(Time::timeSinceLevelLoad() / setTime.value()) * t0;
    case LerpInterpolationType::DoubleByHalfSine:
      smooth(false);
      return detmath::sin(Time::timeSinceLevelLoad() * setTime.value()) * 1.5f * t0;
    case LerpInterpolationType::Curve:
      smooth(true);
      return t0;
  }
  return t0;
}

void GameObjectShake2D::doSetup() {
  Transform* tr = target();
  if (!tr) return;
  // shakeTime may end slightly below 0, since whole frames are taken off it; hence a comparison
  // rather than a test for 0.
  if (loop.value() || shakeTime > 0) {
    DoObjShake();
    return;
  }
  // Over: back to the exact starting pose, held there every frame until the state is left.
  tr->setLocalPosition(originalPosFirstPass);
  tr->setLocalRotation(OriginalRot);
  newPos = tr->localPosition().xy();
  // Without exitOnFinish the action does not finish, and this branch runs again on the next frame.
  if (exitOnFinish.value()) {
    SendEvent(exit);
    Finish();
  }
}

void GameObjectShake2D::DoObjShake() {
  Transform* tr = target();
  if (!tr) return;
  // doSetup has checked this already, but OnEnter calls straight in: with setTime 0 and no loop,
  // the object must not move at all.
  if (shakeTime <= 0 && !loop.value()) return;
  if (lerpOn) {
    DoObjShakeLerp();
  } else {
    const Vector2 r = engine().random.insideUnitCircle();
    // Measured from the saved place, not the current one: with shakeAmount 0.02 each jump lands
    // within 0.02 units of it.
    const Vector2 p = originalPos + r * shakeAmount.value();
    tr->setLocalPosition({p.x, p.y, originalPosFirstPass.z});
    shakeTime -= Time::deltaTime() * lerpFactor;
  }
  if (rotation) DoObjShakerotation();
}

void GameObjectShake2D::DoObjShakeLerp() {
  Transform& tr = *target();
  const Vector2 current = tr.localPosition().xy();
  newPos = current;
  // The distance is always zero here, so any amount of zero or more picks a new target.
  if (shakeAmount.value() / 30.0f >= Vector2::Distance(newPos, current))
    newPos = originalPos + engine().random.insideUnitCircle() * shakeAmount.value();
  // The curve is read at the time left, so it runs backwards, from setTime down towards 0.
  // Clamping keeps the move between the current place and the new one.
  float f = animationCurvebool ? lerpCurve.value().Evaluate(shakeTime) : t;
  f = std::clamp(f, 0.0f, 1.0f);
  // With f = 0.033 the object covers about a thirtieth of the way to a target that is drawn anew
  // each frame, so eased shakes look much smaller than shakeAmount.
  const Vector2 p = current + (newPos - current) * f;
  tr.setLocalPosition({p.x, p.y, originalPosFirstPass.z});
  shakeTime -= Time::deltaTime();
}

void GameObjectShake2D::DoObjShakerotation() {
  Transform& tr = *target();
  // Kept from before the wobble, because the eased cases below blend from it to the new rotation.
  newPosRot = tr.localRotation();
  // Range takes the two bounds in either order, so a negative intensity still draws.
  Random& random = engine().random;
  const float a = random.Range(-rotationIntent, rotationIntent);
  const float b = random.Range(-rotationIntent, rotationIntent);
  const float c = random.Range(-rotationIntent, rotationIntent);
  // The offsets go straight onto the quaternion's parts, not onto angles: an intent of 0.3 shifts
  // x, y and w by up to 0.06 each, and z keeps its saved value.
  tr.setLocalRotation({OriginalRot.x + 0.2f * a, OriginalRot.y + 0.2f * b, OriginalRot.z, OriginalRot.w + 0.2f * c});
  // The new rotation has just been written to the transform; the eased cases read it back as their
  // goal, and the jumping case leaves it in place.
  if (animationCurvebool)
    tr.setLocalRotation(nlerpClamped(newPosRot, tr.localRotation(), lerpCurve.value().Evaluate(shakeTime)));
  else if (lerpOn)
    tr.setLocalRotation(nlerpClamped(newPosRot, tr.localRotation(), t));
  // The wobble shrinks by the step per second: from 0.3 with t = 1/30, one second leaves about
  // 0.267.
  rotationIntent -= Time::deltaTime() * t;
}

}  // namespace kestrane
