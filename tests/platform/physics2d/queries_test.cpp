// Ray casts, circle casts, nearest points and point overlaps.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/polygon_collider2d.h"

namespace kestrane::test {
namespace {

using Queries = PhysicsTest;

// Near's left face is at 3 - 0.5 = 2.5, which is also the distance. The direction (2, 0) is
// normalized first, so its length does not stretch the ray, and the fraction is 2.5 / 10 = 0.25. A
// ray has no width, so centroid and point agree.
TEST_F(Queries, RaycastReportsTheFirstHitAlongTheRay) {
  box("Near", {3, 0}, {1, 1});
  box("Far", {6, 0}, {1, 1});
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10);  // the direction need not be unit
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject()->name, "Near");
  expectNear(hit.point, {2.5f, 0});
  expectNear(hit.centroid, {2.5f, 0});
  expectNear(hit.normal, {-1, 0});
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.fraction, 0.25f, 1e-5f);

  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2));  // too short
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
  // A zero direction points nowhere and hits nothing.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
  // Unlimited: a fraction of an endless ray is 0.
  hit = Physics2D::Raycast({-1000, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 1002.5f, 1e-2f);
  EXPECT_EQ(hit.fraction, 0);
  // A negative distance means unlimited, like leaving it out.
  EXPECT_TRUE(Physics2D::Raycast({-1000, 0}, {1, 0}, -1));
}

TEST_F(Queries, LayersDepthAndTriggersDecideWhatCounts) {
  GameObject* near = box("Near", {3, 0}, {1, 1});
  GameObject* far = box("Far", {6, 0}, {1, 1});
  near->layer = 8;
  // Masks hold one bit per layer: bit 8 picks Near, bit 0 picks Far, which is still on the default
  // layer. Near lies in front, so whenever Far is returned, Near was filtered out.
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, {1u << 8}).gameObject(), near);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, {1u << 0}).gameObject(), far);
  near->layer = 2;  // "Ignore Raycast" is left out of the default mask
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject(), far);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, {Physics2D::AllLayers}).gameObject(), near);
  near->layer = 0;

  near->transform().setLocalPosition({3, 0, 5});
  // The depth range is compared with the object's z and includes both ends: 0 to 1 drops Near at z
  // = 5, while 5 to 5 keeps it.
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, {Physics2D::AllLayers}, 0, 1).gameObject(), far);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, {Physics2D::AllLayers}, 5, 5).gameObject(), near);
  near->transform().setLocalPosition({3, 0, 0});

  near->GetComponent<BoxCollider2D>()->isTrigger = true;
  // The trigger setting is read at each query, so switching it needs no step in between.
  engine().settings.queriesHitTriggers = true;
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject(), near);
  engine().settings.queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject(), far);
}

TEST_F(Queries, StartingInsideAColliderFollowsTheSetting) {
  // A concave outline split into pieces: starting inside one piece must not hit the seam
  // of the next, with either setting.
  GameObject* cup = object("Cup", nullptr, {0, 0, 0});
  cup->AddComponent<PolygonCollider2D>()->points = {{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f},
                                                   {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}};
  box("Beyond", {6, 0.25f}, {1, 1});
  engine().settings.queriesStartInColliders = true;
  // The ray starts in the cup's floor slab, which reaches from y = 0 to 0.5. A start inside counts
  // as a hit at distance 0, at the origin itself, with a normal pointing back against the ray.
  RaycastHit2D hit = Physics2D::Raycast({0, 0.25f}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), cup);
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.fraction, 0);
  expectNear(hit.point, {0, 0.25f});
  expectNear(hit.normal, {-1, 0});
  hit = Physics2D::CircleCast({0, 0.25f}, 0.1f, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), cup);
  EXPECT_EQ(hit.distance, 0);

  // Now the collider holding the start is ignored as a whole. Skipping just the piece around the
  // start would let the ray hit the next piece of the same cup before it reached Beyond.
  engine().settings.queriesStartInColliders = false;
  EXPECT_EQ(Physics2D::Raycast({0, 0.25f}, {1, 0}).gameObject()->name, "Beyond");
  EXPECT_EQ(Physics2D::CircleCast({0, 0.25f}, 0.1f, {1, 0}).gameObject()->name, "Beyond");
}

TEST_F(Queries, CircleCastFindsWhereTheSweptCircleFirstTouches) {
  box("Floor", {0, -0.5f}, {10, 1});
  RaycastHit2D hit = Physics2D::CircleCast({0.3f, 5}, 0.5f, {0, -1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject()->name, "Floor");
  // The circle's centre stops one radius above the floor: 5 - 0.5 = 4.5, and 4.5 / 10 = 0.45. The
  // centroid is that centre, while the point is where the circle touches.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.fraction, 0.45f, 1e-5f);
  expectNear(hit.centroid, {0.3f, 0.5f});
  expectNear(hit.point, {0.3f, 0});
  expectNear(hit.normal, {0, 1});

  // A glancing sweep meets a ball off-centre: the normal points from its centre to the circle's.
  ball("Round", {3, 2}, 0.5f, false);
  hit = Physics2D::CircleCast({0, 2.6f}, 0.5f, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject()->name, "Round");
  // At first touch the centres are 0.5 + 0.5 = 1 apart, and 2.6 - 2 = 0.6 of that is vertical,
  // leaving sqrt(1 - 0.36) = 0.8. The centroid is then at x = 2.2, the normal is (-0.8, 0.6), and
  // the point lies half a unit along it from the ball's centre, at (2.6, 2.3).
  float dx = std::sqrt(1.0f - 0.36f);  // centres 1 apart, 0.6 apart in y
  EXPECT_NEAR(hit.centroid.x, 3 - dx, 1e-4f);
  expectNear(hit.normal, Vector2{-dx, 0.6f});
  expectNear(hit.point, Vector2{3, 2} + Vector2{-dx, 0.6f} * 0.5f);

  // Edges are solid from both sides.
  GameObject* line = object("Line", nullptr, {0, 10, 0});
  line->AddComponent<EdgeCollider2D>()->points = {{-1, 0}, {1, 0}};
  // The line is 2 away from either start, less the radius of 0.25, which gives 1.75. The last
  // cast, limited to 1, falls short.
  EXPECT_NEAR(Physics2D::CircleCast({0, 8}, 0.25f, {0, 1}).distance, 1.75f, 1e-4f);
  EXPECT_NEAR(Physics2D::CircleCast({0, 12}, 0.25f, {0, -1}).distance, 1.75f, 1e-4f);
  EXPECT_FALSE(Physics2D::CircleCast({0, 8}, 0.25f, {0, 1}, 1));
}

TEST_F(Queries, TheWorldAsTheGameLeftItThisFrame) {
  GameObject* wall = box("Wall", {3, 0}, {1, 1});
  steps(1);
  // No step follows the move, yet the query must see it: the face is now at 5 - 0.5 = 4.5. The
  // same holds for disabling, enabling and destroying below.
  wall->transform().setPosition({5, 0, 0});
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 4.5f, 1e-4f);
  wall->GetComponent<BoxCollider2D>()->setEnabled(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  wall->GetComponent<BoxCollider2D>()->setEnabled(true);
  RaycastHit2D kept = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(kept);
  engine().destroy(wall);
  EXPECT_FALSE(kept);  // a record of a destroyed collider no longer counts as a hit
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  EXPECT_FALSE(Physics2D::OverlapPoint({5, 0}));
}

// Queries skip bringing the world in line while nothing it mirrors has changed: moves of a
// collider's ancestors and of a new parent still count.
TEST_F(Queries, AQueryFollowsTheCollidersAncestorsAndItsNewParent) {
  // The holder starts at the origin, so parenting leaves the wall at x = 3. Moving only the holder
  // by 2 then puts the wall's face at 4.5, although the wall's own local position never changed.
  GameObject* holder = object("Holder", nullptr, {0, 0, 0});
  GameObject* wall = box("Wall", {3, 0}, {1, 1});
  wall->setParent(holder);
  steps(1);
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 2.5f, 1e-4f);
  holder->transform().setPosition({2, 0, 0});
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 4.5f, 1e-4f);
  GameObject* other = object("Other", nullptr, {-10, 0, 0});
  wall->setParent(other);  // keeps its local place: now at x = -7
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  // The wall's local x is still 3, so moving its parent to the origin brings it back in front of
  // the ray.
  other->transform().setPosition({0, 0, 0});
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 2.5f, 1e-4f);
}

TEST_F(Queries, ABurstOfQueriesSeesTheWorldAsItsFirstQueryFoundIt) {
  GameObject* wall = box("Wall", {3, 0}, {1, 1});
  // Queries made after this share one view of the world, so moving the wall goes unnoticed until
  // resync(). Code that changes the scene during a burst must call it before relying on new
  // positions.
  Physics2D::QueryBurst burst;
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 2.5f, 1e-4f);
  wall->transform().setPosition({5, 0, 0});
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 2.5f, 1e-4f);
  burst.resync();
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 4.5f, 1e-4f);
}

TEST_F(Queries, ClosestPointOnEachKindOfCollider) {
  GameObject* b = box("Box", {0, 0}, {2, 2});
  // Scaling makes the box 4 by 2, so its local +x face is 2 from the centre. After the turn that
  // axis points along (s, s), and a target 10 units out on it is pulled back to 2 units.
  b->transform().setEulerAngles({0, 0, 45});
  b->transform().setLocalScale({2, 1, 1});
  auto* boxCollider = b->GetComponent<BoxCollider2D>();
  // Turned 45 degrees, two long and one wide after scaling: its local +x face is at 2.
  float s = std::sqrt(0.5f);
  expectNear(boxCollider->ClosestPoint({10 * s, 10 * s}), {2 * s, 2 * s});
  expectNear(boxCollider->ClosestPoint({0.2f, 0.1f}), {0.2f, 0.1f});  // inside: the point itself

  GameObject* round = ball("Round", {10, 0}, 0.5f, false);
  round->GetComponent<CircleCollider2D>()->offset = {0, 1};
  // The offset puts the circle's centre at (10, 1), so its top is at 1 + 0.5 = 1.5.
  expectNear(round->GetComponent<CircleCollider2D>()->ClosestPoint({10, 5}), {10, 1.5f});

  GameObject* line = object("Line", nullptr, {0, 10, 0});
  auto* edge = line->AddComponent<EdgeCollider2D>();
  edge->points = {{-1, 0}, {1, 0}, {1, 2}};
  expectNear(edge->ClosestPoint({0, 9}), {0, 10});
  // The nearest part is the upright segment at x = 1, which shows that every segment is
  // considered, not just the first.
  expectNear(edge->ClosestPoint({3, 11}), {1, 11});
  expectNear(edge->ClosestPoint({0, 10.5f}), {0, 10});  // an edge has no inside

  GameObject* cup = object("Cup", nullptr, {20, 0, 0});
  auto* poly = cup->AddComponent<PolygonCollider2D>();
  poly->points = {{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}};
  // From here the floor's top is 1 away and the inner walls 1.5, so the floor wins. The hull of
  // the outline would contain this point and return it unchanged; the concave shape must not.
  expectNear(poly->ClosestPoint({20, 1.5f}), {20, 0.5f});  // in the cup's hollow, above its floor
  // In the cup's own space this is (1.75, 1.5), inside the right wall that spans 1.5 to 2. The
  // next point is in the hollow between the walls.
  EXPECT_TRUE(poly->OverlapPoint({21.75f, 1.5f}));
  EXPECT_FALSE(poly->OverlapPoint({20, 1.5f}));
}

TEST_F(Queries, OverlapPointFindsTheColliderAtAPoint) {
  GameObject* a = box("A", {0, 0}, {2, 2});
  GameObject* edge = object("Edge", nullptr, {5, 0, 0});
  // Left with its default points; being a line without an inside, it is not found even at its own
  // origin.
  edge->AddComponent<EdgeCollider2D>();
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), a->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
  // The box is on layer 0, so a mask holding only bit 3 leaves it out.
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, {1u << 3}), nullptr);
  EXPECT_TRUE(a->GetComponent<Collider2D>()->OverlapPoint({0.5f, 0.5f}));
  // A disabled collider contains no point, even when asked directly and not through a world query.
  a->GetComponent<Collider2D>()->setEnabled(false);
  EXPECT_FALSE(a->GetComponent<Collider2D>()->OverlapPoint({0.5f, 0.5f}));
}

}  // namespace
}  // namespace kestrane::test
