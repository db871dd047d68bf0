// The centre written by SetSphereColliderCenter: float overrides over the vector, none as 0.
#include <gtest/gtest.h>

#include "game/actions/set_sphere_collider_center.h"
#include "game/machine_fixture.h"
#include "platform/physics3d/collider.h"

namespace kestrane {
namespace {

// Puts a sphere collider and a one-state machine on the same object, with the action aimed at its
// owner. Tests bind the vector or single floats, run a frame, and read the collider's centre.
class SetSphereColliderCenterTest : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    ball = test::object("Ball");
    sphere = ball->AddComponent<SphereCollider>();
    fsm = machine(ball, "Swing");
    action = test::addAction<SetSphereColliderCenter>(fsm, fsm->addState("Set"));
    action->gameObject = FsmOwnerDefault::owner();
  }
  GameObject* ball = nullptr;
  SphereCollider* sphere = nullptr;
  Fsm* fsm = nullptr;
  SetSphereColliderCenter* action = nullptr;
};

// Starts from {1, 2, 3} and replaces y alone, giving {1, 5, 3}.
TEST_F(SetSphereColliderCenterTest, TheVectorWithYSetGivesOneFiveThree) {
  action->vector = FsmVector3::of(var<Vector3>(fsm, "centre", {1, 2, 3}));
  action->y = 5.0f;
  frames(1);
  EXPECT_EQ(sphere->center, (Vector3{1, 5, 3}));
  EXPECT_TRUE(fsm->states()[0]->actions[0]->Finished());
}

TEST_F(SetSphereColliderCenterTest, OnlyXSetGivesFourZeroZero) {
  // Nonzero start values show that unset parts are written as 0, not left as they were.
  sphere->center = {9, 9, 9};
  action->x = 4.0f;
  frames(1);
  EXPECT_EQ(sphere->center, (Vector3{4, 0, 0}));
}

TEST_F(SetSphereColliderCenterTest, EveryFrameFollowsTheVariableEveryPhysicsStep) {
  Variable<float>* swing = var<float>(fsm, "swing", 0);
  action->x = FsmFloat::of(swing);
  action->everyFrame = true;
  frames(1);
  swing->value = 0.75f;
  // A step of exactly one fixed interval makes room for a physics step, which must pick up the new
  // 0.75.
  engine().step(engine().settings.fixedDeltaTime);
  EXPECT_EQ(sphere->center.x, 0.75f);
  EXPECT_FALSE(action->Finished());
}

TEST_F(SetSphereColliderCenterTest, AnObjectWithoutASphereColliderIsWarnedAboutAndLeftAlone) {
  GameObject* plain = test::object("Plain");
  // Redirects the action from its owner to an object without the collider; the owner's sphere must
  // not be used in its place.
  action->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(var<Ref<GameObject>>(fsm, "target", plain))};
  action->x = 4.0f;
  frames(1);
  EXPECT_EQ(sphere->center, (Vector3{0, 0, 0}));
  bool warned = false;
  for (const auto& e : engine().log.entries())
    warned |= e.text == "Missing component: SphereCollider on: Plain";
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace kestrane
