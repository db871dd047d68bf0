// The world's own comparison with the scene (the checked build runs it after every sync of what
// changed) finds a write that reached a field without marking it, names the field, and finds
// nothing after the same kind of write made the ordinary way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d_world.h"

namespace kestrane::test {
namespace {

using SyncCheck = PhysicsTest;

// What a write that forgot its mark does: the value changes under the field, which tells no one.
// (A synced field, or a paired one, holds its value first, and nothing before it.)
template <class F, class T>
void writeUnmarked(F& field, T v) {
  static_assert(std::is_standard_layout_v<F>);
  std::memcpy(static_cast<void*>(&field), &v, sizeof v);
}

TEST_F(SyncCheck, FindsAWritePastTheMarkAndNothingAfterAMarkedOne) {
  struct Case {
    const char* field;  // as the report names it
    std::function<void(Rigidbody2D&, CircleCollider2D&)> marked, unmarked;
  } cases[] = {
      {"Rigidbody2D.velocity", [](Rigidbody2D& rb, CircleCollider2D&) { rb.velocity.x = 4; },
       [](Rigidbody2D& rb, CircleCollider2D&) { writeUnmarked(rb.velocity.x, 5.0f); }},
      {"Rigidbody2D.angularVelocity", [](Rigidbody2D& rb, CircleCollider2D&) { rb.angularVelocity = 45; },
       [](Rigidbody2D& rb, CircleCollider2D&) { writeUnmarked(rb.angularVelocity, 90.0f); }},
      {"Rigidbody2D.drag", [](Rigidbody2D& rb, CircleCollider2D&) { rb.drag = 1; },
       [](Rigidbody2D& rb, CircleCollider2D&) { writeUnmarked(rb.drag, 2.0f); }},
      {"Rigidbody2D.gravityScale", [](Rigidbody2D& rb, CircleCollider2D&) { rb.gravityScale = 2; },
       [](Rigidbody2D& rb, CircleCollider2D&) { writeUnmarked(rb.gravityScale, 0.0f); }},
      {"Rigidbody2D.mass", [](Rigidbody2D& rb, CircleCollider2D&) { rb.mass = 2; },
       [](Rigidbody2D& rb, CircleCollider2D&) { writeUnmarked(rb.mass, 3.0f); }},
      {"Rigidbody2D.freezeRotation", [](Rigidbody2D& rb, CircleCollider2D&) { rb.freezeRotation = true; },
       [](Rigidbody2D& rb, CircleCollider2D&) { writeUnmarked(rb.freezeRotation, false); }},
      {"Rigidbody2D.bodyType", [](Rigidbody2D& rb, CircleCollider2D&) { rb.bodyType = RigidbodyType2D::Kinematic; },
       [](Rigidbody2D& rb, CircleCollider2D&) { writeUnmarked(rb.bodyType, RigidbodyType2D::Dynamic); }},
      {"CircleCollider2D.isTrigger", [](Rigidbody2D&, CircleCollider2D& c) { c.isTrigger = true; },
       [](Rigidbody2D&, CircleCollider2D& c) { writeUnmarked(c.isTrigger, false); }},
      {"CircleCollider2D.shape", [](Rigidbody2D&, CircleCollider2D& c) { c.radius = 0.4f; },
       [](Rigidbody2D&, CircleCollider2D& c) { writeUnmarked(c.radius, 0.3f); }},
      {"CircleCollider2D.sharedMaterial", [](Rigidbody2D&, CircleCollider2D& c) { c.sharedMaterial.friction = 0.7f; },
       [](Rigidbody2D&, CircleCollider2D& c) { writeUnmarked(c.sharedMaterial.friction, 0.2f); }},
  };
  Physics2DWorld& world = Physics2DWorld::instance();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field);
    engine().reset();
    box("Floor", {0, -0.5f}, {20, 1});
    GameObject* b = ball("Ball", {0, 2});
    auto* rb = b->GetComponent<Rigidbody2D>();
    auto* circle = b->GetComponent<CircleCollider2D>();
    steps(3);
    EXPECT_EQ(world.outOfLine(), "");
    k.marked(*rb, *circle);
    world.sync();
    EXPECT_EQ(world.outOfLine(), "");
    steps(2);
    EXPECT_EQ(world.outOfLine(), "");
    k.unmarked(*rb, *circle);
    const std::string named = "Ball " + std::string(k.field) + ": the scene has";
#ifdef KESTRANE_SYNC_CHECK
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(world.sync(), named);
#else
    world.sync();  // a sync of what changed cannot see it
    EXPECT_THAT(world.outOfLine(), ::testing::HasSubstr(named));
#endif
  }
}

}  // namespace
}  // namespace kestrane::test
