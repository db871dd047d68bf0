// The camera shake's fading requests and the field-of-view fit.
#include <gtest/gtest.h>

#include <cmath>

#include "game/effects/camera_fov.h"
#include "game/effects/camera_shake.h"
#include "game/effects/game_object_shake2d.h"
#include "platform/engine/camera.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Drives a camera shake and a field-of-view fit frame by frame and compares them with values
// worked out by hand. A shake request sets startAmount and startDuration; the frames after it run
// shakeDuration down, derive shakeAmount from what is left and turn the camera. The fit is
// computed on the first frame and kept, so sprite and screen size must be set before it.
class CameraShakeTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    cam = test::object("Camera");
    shake = cam->AddComponent<CameraShake>();
  }
  Quaternion rotation() const { return cam->transform().localRotation(); }
  GameObject* cam;
  CameraShake* shake;
};

TEST_F(CameraShakeTest, DefaultShakeFadesByATwelfthAFrameThenSnapsBack) {
  frames(1);
  shake->ShakeCameraDefault();
  EXPECT_FLOAT_EQ(shake->startAmount, 0.1f);
  EXPECT_FLOAT_EQ(shake->startDuration, 0.2f);
  // The amount is taken from the time left before the current frame is deducted. 0.2 s is 12
  // frames, so frame 1 still shakes at the full 0.1, frame 2 at 0.1 * 11/12 and frame 11 at 0.1 *
  // 2/12.
  for (int k = 1; k <= 11; ++k) {
    frames(1);
    EXPECT_NEAR(shake->shakeAmount, 0.1f * (12 - k + 1) / 12.0f, 1e-5f) << "frame " << k;
    const Vector3 e = rotation().eulerAngles();
    // A small negative tilt such as -0.05 may read as 359.95, so the shorter way round to zero is
    // measured.
    for (float a : {e.x, e.y}) EXPECT_LE(std::min(std::fabs(a), std::fabs(360 - a)), 0.1f + 1e-4f);
  }
  frames(3);  // the twelfth frame spends the time, give or take rounding
  EXPECT_LE(shake->shakeDuration, 0);
  EXPECT_EQ(rotation(), Quaternion::identity());
}

TEST_F(CameraShakeTest, RequestsAddUpAndRestartTheFade) {
  frames(1);
  shake->ShakeCamera(1, 1);
  frames(30);  // half a second at 60 frames per second
  const float amount = shake->shakeAmount, left = shake->shakeDuration;
  shake->ShakeCamera(1, 1);
  EXPECT_FLOAT_EQ(shake->startAmount, 1 + amount);
  EXPECT_FLOAT_EQ(shake->startDuration, 1 + left);
  EXPECT_NEAR(left, 0.5f, 1e-4f);
}

TEST_F(CameraShakeTest, SmoothingMovesATwelfthOfTheWayAtSixtyFrames) {
  shake->smooth = true;
  frames(1);
  shake->ShakeCamera(30, 10);
  const Quaternion before = rotation();
  // Seeding the engine and a copy alike lets the test predict the one random point drawn in the
  // next frame.
  engine().random.setSeed(7);
  Random copy;
  copy.setSeed(7);
  frames(1);
  const Vector3 p = copy.insideUnitSphere() * 30.0f;
  const Quaternion expected = nlerpClamped(before, Quaternion::Euler({p.x, p.y, 0}), 1.0f / 60 * 5);
  const Quaternion q = rotation();
  EXPECT_NEAR(q.x, expected.x, 1e-5f);
  EXPECT_NEAR(q.y, expected.y, 1e-5f);
  EXPECT_NEAR(q.w, expected.w, 1e-5f);
}

// Neither startAmount nor startDuration is set here, so a plain quotient 0.5 / 0 would be infinite
// and could turn the rotation into NaN. The percentage must come out as 0 instead.
TEST_F(CameraShakeTest, AShakeStartedByItsDurationAloneFadesToZero) {
  frames(1);
  shake->shakeAmount = 2;
  shake->shakeDuration = 0.5f;
  frames(1);
  EXPECT_EQ(shake->shakeAmount, 0);
  EXPECT_EQ(shake->shakePercentage, 0);
  frames(1);
  EXPECT_FALSE(std::isnan(rotation().w));
  EXPECT_EQ(rotation(), Quaternion::identity());
}

TEST_F(CameraShakeTest, IdleShakeHoldsTheRotationAtIdentity) {
  cam->transform().setLocalEulerAngles({10, 0, 0});
  frames(1);
  EXPECT_EQ(rotation(), Quaternion::identity());
}

class CameraFOVTest : public test::EngineTest {};

TEST_F(CameraFOVTest, FieldOfViewFitsTheSpriteWidthToTheScreen) {
  // Half the sprite width times height over width of the screen: 10 * 1920 / 1080 / 2 = 8.889.
  EXPECT_NEAR(CameraFOV::fieldOfViewFor(10, 1080, 1920), 8.889f, 1e-3f);
  GameObject* cam = test::object("Main Camera");
  cam->tag = "MainCamera";
  Camera* camera = cam->AddComponent<Camera>();
  GameObject* board = test::object("Board");
  board->transform().setLocalScale({10, 3, 1});
  auto* sprite = board->AddComponent<SpriteRenderer>();
  sprite->sprite.name = "square";
  cam->AddComponent<CameraFOV>()->spriteB = Ref<SpriteRenderer>(sprite);
  engine().settings.screenWidth = 1080;
  engine().settings.screenHeight = 1920;
  frames(1);
  EXPECT_NEAR(camera->fieldOfView, 8.889f, 1e-3f);
  // A second fit would double the result to about 17.78.
  board->transform().setLocalScale({20, 3, 1});
  frames(1);
  EXPECT_NEAR(camera->fieldOfView, 8.889f, 1e-3f);  // fitted once
}

}  // namespace
}  // namespace kestrane
