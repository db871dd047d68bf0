// A terrain's path, its fill and its collider: edits wait for a rebuild, a partial rebuild
// remakes only the segments next to what changed and leaves the same ground a full one would.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/polygon_collider2d.h"
#include "platform/terrain/terrain2d.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

class Terrain2DTest : public test::EngineTest {
 protected:
  Terrain2D* hills(TerrainCollider kind = TerrainCollider::Edge, bool closed = false) {
    GameObject* o = test::object("Hills", nullptr, {0, -1, 0});
    auto t = std::make_unique<Terrain2D>();
    t->path.clear();
    for (int k = 0; k <= 10; ++k) t->path.push_back({static_cast<float>(k - 5), k % 2 ? 0.5f : 0.0f});
    t->collider = kind;
    t->closed = closed;
    return static_cast<Terrain2D*>(o->AddComponent(std::move(t)));
  }
  // Height of the ground below x, found by a ray from above.
  static float groundAt(float x) {
    Physics2DWorld::instance().sync();
    RaycastHit2D hit = Physics2D::Raycast({x, 10}, {0, -1});
    return hit.collider ? hit.point.y : -1000;
  }
};

TEST_F(Terrain2DTest, PointsAreReadWrittenCountedAndCopied) {
  Terrain2D* t = hills();
  EXPECT_EQ(t->pointCount(), 11);
  EXPECT_EQ(t->GetPoint(1), (Vector2{-4, 0.5f}));
  EXPECT_EQ(t->GetPoint(11), (Vector2{}));
  t->SetPoint(11, {9, 9});  // outside: ignored
  t->SetPoint(2, {-3, 2});
  std::vector<Vector2> copy;
  t->GetPoints(copy);
  EXPECT_EQ(copy.size(), 11u);
  EXPECT_EQ(copy[2], (Vector2{-3, 2}));
}

TEST_F(Terrain2DTest, AnEditChangesTheGroundOnlyOnceARebuildIsAsked) {
  Terrain2D* t = hills();
  EXPECT_NEAR(groundAt(-3), -1, 1e-4f);
  t->SetPoint(2, {-3, 2});
  EXPECT_NEAR(groundAt(-3), -1, 1e-4f);
  t->Rebuild(false);
  EXPECT_EQ(t->partialBuilds, 1);
  EXPECT_NEAR(groundAt(-3), 1, 1e-4f);
  EXPECT_NEAR(groundAt(-3.5f), 0.25f, 1e-3f);  // halfway up the remade segment on the left
  EXPECT_NEAR(groundAt(1), -1, 1e-4f);         // far away: untouched
}

TEST_F(Terrain2DTest, PartialAndFullRebuildsLeaveTheSameGround) {
  Terrain2D* t = hills();
  groundAt(0);  // built
  // Moves that shorten a segment to nothing and lengthen it again exercise the slots.
  const Vector2 moves[] = {{-3, 2}, {-4, 0.5f}, {-3, -0.5f}, {-3, 0}};
  std::vector<float> partial, full;
  for (Vector2 m : moves) {
    t->SetPoint(2, m);
    t->Rebuild(false);
    for (float x = -5; x <= 5; x += 0.25f) partial.push_back(groundAt(x));
  }
  t->SetPoint(2, {-3, 0});
  for (Vector2 m : moves) {
    t->SetPoint(2, m);
    t->Rebuild(true);
    for (float x = -5; x <= 5; x += 0.25f) full.push_back(groundAt(x));
  }
  ASSERT_EQ(partial.size(), full.size());
  for (size_t k = 0; k < partial.size(); ++k) EXPECT_NEAR(partial[k], full[k], 1e-5f) << k;
  const auto* edge = dynamic_cast<EdgeCollider2D*>(t->pathCollider());
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->points, t->path);
}

TEST_F(Terrain2DTest, AChangedNumberOfPointsIsBuiltWholeAndAPolygonSplitAnew) {
  Terrain2D* t = hills(TerrainCollider::Polygon);
  groundAt(0);
  t->SetPoint(5, {0, 3});
  t->Rebuild(false);
  EXPECT_NEAR(groundAt(0), 2, 1e-4f);
  // The polygon goes down to the fill's bottom: the ground is solid below the path.
  const auto* polygon = dynamic_cast<PolygonCollider2D*>(t->pathCollider());
  ASSERT_TRUE(polygon);
  EXPECT_EQ(polygon->points.size(), 13u);
  EXPECT_EQ(polygon->points.back(), (Vector2{-5, t->bottom}));

  Terrain2D* edge = hills();
  edge->path.push_back({6, 1});
  const int builds = edge->fullBuilds;
  edge->Rebuild(false);
  EXPECT_EQ(edge->fullBuilds, builds + 1);
  EXPECT_EQ(edge->partialBuilds, 0);
}

// A point moved out of the physics' reach leaves the segments through it out, with one warning
// naming the collider, on a partial rebuild and a full one alike; the rest still holds the ball.
TEST_F(Terrain2DTest, APointMovedOutOfReachWarnsOnceAndTheRestOfTheGroundStays) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full rebuild" : "partial rebuild");
    engine().log.clear();
    Terrain2D* t = hills();
    groundAt(0);
    t->SetPoint(2, {-3, 2e6f});
    t->Rebuild(full);
    EXPECT_EQ(groundAt(-3.5f), -1000) << "the segments through point 2 are gone";
    EXPECT_NEAR(groundAt(1), -1, 1e-4f);
    t->SetPoint(3, {-2, 3e6f});
    t->Rebuild(full);
    EXPECT_EQ(engine().log.count("EdgeCollider2D on Hills has point 2 out of the physics' reach"), 1u);
    EXPECT_EQ(engine().log.entries().size(), 1u);
    engine().destroy(&t->gameObject());
    EngineTest::frames(1);
  }
}

TEST_F(Terrain2DTest, BoundsTakeInThePathAndTheFill) {
  Terrain2D* t = hills();
  const Bounds b = t->bounds();
  EXPECT_NEAR(b.min().x, -5, 1e-5f);
  EXPECT_NEAR(b.max().x, 5, 1e-5f);
  EXPECT_NEAR(b.max().y, -0.5f, 1e-5f);
  EXPECT_NEAR(b.min().y, -6, 1e-5f);
}

}  // namespace
}  // namespace kestrane
