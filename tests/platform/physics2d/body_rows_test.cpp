// The world keeps its bodies in rows and moves the last row into the place of one removed: every
// body keeps reaching its own Box2D body, and Box2D still makes bodies in the order they joined.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d_world.h"

namespace kestrane::test {
namespace {

using BodyRows = PhysicsTest;

// The Box2D bodies of components, newest first (Box2D puts each new body at the front).
std::vector<std::string> box2dBodies() {
  std::vector<std::string> names;
  for (b2Body* b = Physics2DWorld::instance().world()->GetBodyList(); b; b = b->GetNext())
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer)) names.push_back(rb->gameObject().name);
  return names;
}

TEST_F(BodyRows, BodiesLeftAfterARemovalKeepTheirOwnMotionAndTheirJoiningOrder) {
  engine().settings.gravity = {0, 0};
  std::vector<GameObject*> balls;
  for (const char* name : {"A", "B", "C", "D", "E"})
    balls.push_back(ball(name, {static_cast<float>(3 * balls.size()), 0}));
  steps(1);
  // B and D go: E's row, then C's or D's, moves into a freed place.
  engine().destroy(balls[1]);
  engine().destroy(balls[3]);
  steps(1);
  GameObject* f = ball("F", {0, 6});
  steps(1);
  const std::vector<GameObject*> left = {balls[0], balls[2], balls[4], f};
  std::vector<Vector2> from;
  for (size_t i = 0; i < left.size(); ++i) {
    left[i]->GetComponent<Rigidbody2D>()->velocity = {static_cast<float>(i + 1), -static_cast<float>(i)};
    from.push_back(left[i]->transform().position().xy());
  }
  steps(50);  // one second
  for (size_t i = 0; i < left.size(); ++i) {
    SCOPED_TRACE(left[i]->name);
    expectNear(left[i]->transform().position().xy() - from[i], {static_cast<float>(i + 1), -static_cast<float>(i)},
               1e-3f);
    expectNear(left[i]->GetComponent<Rigidbody2D>()->position(), left[i]->transform().position().xy());
  }
  EXPECT_EQ(Physics2DWorld::instance().outOfLine(), "");
  // Switched off and on again in another order, they get their Box2D bodies in joining order.
  for (GameObject* o : left) o->SetActive(false);
  steps(1);
  for (auto o = left.rbegin(); o != left.rend(); ++o) (*o)->SetActive(true);
  steps(1);
  EXPECT_EQ(box2dBodies(), (std::vector<std::string>{"F", "E", "C", "A"}));
  EXPECT_EQ(Physics2DWorld::instance().outOfLine(), "");
}

}  // namespace
}  // namespace kestrane::test
