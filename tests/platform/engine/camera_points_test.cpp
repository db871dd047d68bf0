// A camera turns world points into screen pixels (y up from the bottom left, as the pointer
// counts) and back: the two are inverse for orthographic, perspective and turned cameras.
#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "support/scene_builder.h"

namespace kestrane::test {
namespace {

class CameraPoints : public EngineTest {};

TEST_F(CameraPoints, ScreenAndWorldPointsAreInverse) {
  engine().settings.screenWidth = 540;
  engine().settings.screenHeight = 960;
  struct Case {
    bool orthographic;
    Vector3 position, euler;
  } cases[] = {
      {true, {0, 0, -10}, {0, 0, 0}},
      {true, {3, -2, -10}, {0, 0, 30}},
      {false, {0, 1, -10}, {0, 0, 0}},
      {false, {2, 0, -8}, {10, -20, 5}},
  };
  for (const Case& k : cases) {
    GameObject* o = object("Camera", nullptr, k.position);
    o->transform().setLocalEulerAngles(k.euler);
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographic = k.orthographic;
    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{1.5f, -2, 0}, Vector3{-3, 4, 2}}) {
      const Vector3 screen = cam->WorldToScreenPoint(world);
      const Vector3 back = cam->ScreenToWorldPoint(screen);
      EXPECT_NEAR(back.x, world.x, 1e-3f);
      EXPECT_NEAR(back.y, world.y, 1e-3f);
      EXPECT_NEAR(back.z, world.z, 1e-3f);
    }
    engine().destroy(o);
    frames(1);
  }
  // Straight on, an orthographic size of 5 puts 96 pixels in a unit around the screen's centre.
  GameObject* o = object("Camera", nullptr, {0, 0, -10});
  Camera* cam = o->AddComponent<Camera>();
  const Vector3 s = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_FLOAT_EQ(s.x, 270 + 96);
  EXPECT_FLOAT_EQ(s.y, 480 + 96);
  EXPECT_FLOAT_EQ(s.z, 10);
}

}  // namespace
}  // namespace kestrane::test
