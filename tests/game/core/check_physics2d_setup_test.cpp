// The set-up check of contact actions: the watched object must take part in 2D physics.
#include <gtest/gtest.h>

#include "game/core/check_physics2d_setup.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "support/scene_builder.h"

namespace kestrane::test {
namespace {

using SetupCheck = EngineTest;

// Checks the message CheckPhysics2dSetup gives for an object: empty when it has a 2D collider or a
// 2D body, either one being enough, and otherwise a text that names the object or says it is
// missing.
TEST_F(SetupCheck, WantsAColliderOrABody) {
  GameObject* bare = object("Bare");
  EXPECT_EQ(CheckPhysics2dSetup(bare), "Bare needs a Collider2D or a Rigidbody2D");
  EXPECT_EQ(CheckPhysics2dSetup(nullptr), "Missing GameObject");
  GameObject* ball = object("Ball");
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>();
  EXPECT_EQ(CheckPhysics2dSetup(ball), "");
  GameObject* onlyBody = object("Body");
  onlyBody->AddComponent<Rigidbody2D>();
  EXPECT_EQ(CheckPhysics2dSetup(onlyBody), "");
  GameObject* onlyEdge = object("Edge");
  onlyEdge->AddComponent<EdgeCollider2D>();
  EXPECT_EQ(CheckPhysics2dSetup(onlyEdge), "");
  // The pointer itself is not null after this, yet a destroyed object must get the same answer as
  // nullptr.
  engine().destroy(onlyEdge);
  EXPECT_EQ(CheckPhysics2dSetup(onlyEdge), "Missing GameObject");
}

}  // namespace
}  // namespace kestrane::test
