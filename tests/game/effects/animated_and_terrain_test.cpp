// Opening and closing through the animator's triggers, and moving a terrain point under a ball.
#include <gtest/gtest.h>

#include "game/effects/bot_animation_control.h"
#include "game/effects/kkk_move_terrain_points.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// One fixture checks that a door's open and close calls leave a single animator trigger set; the
// other moves points of a ground path, partly with a ball resting on it. Both attach their
// components in SetUp, and each test runs at least one frame before calling them, by which time
// the control has found its animator and the mover has read the path.
class BotAnimationControlTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* door = test::object("Door");
    anim = door->AddComponent<Animator>();
    anim->controller.parameters = {{"Open", AnimatorParameterType::Trigger}, {"Close", AnimatorParameterType::Trigger}};
    anim->controller.states.push_back({"Idle", {}, 1, {}});
    control = door->AddComponent<BotAnimationControl>();
  }
  Animator* anim;
  BotAnimationControl* control;
};

// Both orders are tried because each call must clear the other's trigger; with both left set, the
// animator could react to a stale request. No frame runs between the calls, so the flags are read
// just as the calls left them.
TEST_F(BotAnimationControlTest, OpenThenCloseLeavesOnlyCloseSet) {
  frames(1);
  EXPECT_EQ(control->anim.get(), anim);  // found on its own object
  control->Open();
  EXPECT_TRUE(anim->GetBool("Open"));
  control->Close();
  EXPECT_FALSE(anim->GetBool("Open"));
  EXPECT_TRUE(anim->GetBool("Close"));
  control->Open();
  EXPECT_TRUE(anim->GetBool("Open"));
  EXPECT_FALSE(anim->GetBool("Close"));
}

TEST_F(BotAnimationControlTest, WithoutAnAnimatorItWarnsOnce) {
  GameObject* bare = test::object("Bare");
  auto* lone = bare->AddComponent<BotAnimationControl>();
  frames(1);
  lone->Open();
  lone->Close();
  EXPECT_EQ(engine().log.count("Missing component: Animator on: Bare"), 1u);
}

class MoveTerrainPointsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* ground = test::object("Ground");
    auto t = std::make_unique<Terrain2D>();
    // Five points, two units apart on y 0; index 2 is the origin, right under the ball.
    t->path = {{-4, 0}, {-2, 0}, {0, 0}, {2, 0}, {4, 0}};
    // The ground takes ownership of the terrain, so the fixture keeps only a plain pointer, cast
    // back from the base type that is returned.
    terrain = static_cast<Terrain2D*>(ground->AddComponent(std::move(t)));
    mover = ground->AddComponent<kkkMoveTerrainPoints>();
    mover->_terrain = Ref<Terrain2D>(terrain);
  }
  Terrain2D* terrain;
  kkkMoveTerrainPoints* mover;
};

TEST_F(MoveTerrainPointsTest, ABallRestingOnTheMovedPointSinksWithTheGround) {
  // Centre height equals the radius, so the ball touches the ground from the start and any later
  // drop comes from the moved point.
  GameObject* ball = test::object("Ball", nullptr, {0, 0.25f, 0});
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
  frames(60);
  EXPECT_EQ(mover->listCount, 5);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);

  mover->currentPoint = 2;
  mover->getCurrentPointVector2();
  EXPECT_EQ(mover->currentPointVector2, (Vector2{0, 0}));
  // Straight edges from (-2, 0) and (2, 0) down to (0, -1) slope by 0.5, so the ball's centre
  // would settle near -1 + 0.25 * sqrt(1.25), about -0.72.
  mover->newPointVector2 = {0, -1};
  mover->DoMove();
  EXPECT_EQ(terrain->GetPoint(2), (Vector2{0, -1}));
  EXPECT_EQ(terrain->partialBuilds, 1);
  frames(120);
  // In the new dip: lower by most of the metre (the ball's radius keeps it off the point).
  EXPECT_LT(ball->transform().position().y, -0.5f);
  EXPECT_EQ(mover->original()[2], (Vector2{0, 0}));  // the snapshot keeps the path as it was
}

TEST_F(MoveTerrainPointsTest, APointOutsideThePathChangesNothingAndWarnsOnce) {
  frames(1);
  // Valid indices are 0 to 4, so 5 is the first one past the end; -1 below tries the other side.
  mover->currentPoint = 5;
  mover->newPointVector2 = {9, 9};
  mover->DoMove();
  mover->DoMove();
  mover->getCurrentPointVector2();
  EXPECT_EQ(terrain->partialBuilds, 0);
  EXPECT_EQ(mover->currentPointVector2, (Vector2{}));
  EXPECT_EQ(engine().log.count("Terrain point 5 is outside the path of 5 points on: Ground"), 1u);
  mover->currentPoint = -1;
  mover->DoMove();
  for (int k = 0; k < terrain->pointCount(); ++k) EXPECT_NE(terrain->GetPoint(k), (Vector2{9, 9}));
}

TEST_F(MoveTerrainPointsTest, SettingTheTerrainTakesANewSnapshot) {
  frames(1);
  // Changes the path without telling the mover, whose earlier snapshot still has (-4, 0) here.
  terrain->SetPoint(0, {-5, 1});
  mover->setTerrain(terrain);
  EXPECT_EQ(mover->original()[0], (Vector2{-5, 1}));
  mover->_terrain = Ref<Terrain2D>();
  mover->DoMove();
  EXPECT_TRUE(engine().log.contains("Missing component: Terrain2D on: Ground"));
}

}  // namespace
}  // namespace kestrane
