/*
 * Checks where a line renderer's positions land on screen, in local and in world space, and how
 * colour, width and position count behave. Each test starts from the same two-point white line and
 * changes it before drawing. Places are checked through the box around all white pixels, whose
 * right and bottom edges are exclusive.
 */
#include "platform/render/line_renderer.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace kestrane::test {
namespace {

class LineTest : public RenderTest {
 protected:
  // 40 x 40 pixels, 4 per unit, centre at pixel (20, 20).
  LineRenderer* line(bool worldSpace) {
    screen(40, 40, 5);
    // The object stands off the origin so that the two spaces differ: the same positions start at
    // pixel column 28 in local space and at 20 in world space.
    GameObject* o = object("Line", nullptr, {2, 0, 0});
    auto* l = o->AddComponent<LineRenderer>();
    l->useWorldSpace = worldSpace;
    l->setPositionCount(2);
    l->SetPosition(0, {0, 0, 0});
    l->SetPosition(1, {3, 0, 0});
    l->startWidth = l->endWidth = 0.5f;
    return l;
  }
};

TEST_F(LineTest, LocalSpaceLineFollowsItsObject) {
  LineRenderer* l = line(false);
  draw();
  // From world (2, 0) to (5, 0): pixels 28 .. 39 of rows 19 and 20.
  EXPECT_EQ(box(kWhite), (Box{28, 19, 40, 21}));
  l->transform().setLocalPosition({-2, 1, 0});
  // A quarter turn takes the line's local +x to world +y.
  l->transform().setLocalEulerAngles({0, 0, 90});
  draw();
  // Now from (-2, 1) straight up to (-2, 4).
  EXPECT_EQ(box(kWhite), (Box{11, 4, 13, 16}));
  EXPECT_EQ(px(30, 20), kBlack);
}

TEST_F(LineTest, WorldSpaceLineStaysWhenItsObjectMoves) {
  LineRenderer* l = line(true);
  l->transform().setLocalPosition({-4, 3, 0});
  draw();
  // From world (0, 0) to (3, 0) whatever the object does.
  EXPECT_EQ(box(kWhite), (Box{20, 19, 32, 21}));
}

TEST_F(LineTest, ColourAndWidthRunFromStartToEnd) {
  LineRenderer* l = line(true);
  l->setPositionCount(3);
  // The third point lies at pixel column 44, beyond the 40-pixel screen, so the second segment is
  // only seen in part.
  l->SetPosition(2, {6, 0, 0});
  l->startColor = {1, 0, 0, 1};
  l->endColor = {0, 0, 1, 1};
  l->startWidth = 0.5f;
  l->endWidth = 2.5f;
  draw();
  // The first segment is red-ish and thin, the second blue-ish and wider.
  const Rgba8 first = px(24, 20), second = px(38, 20);
  EXPECT_GT(first.r, first.b);
  EXPECT_GT(second.b, second.r);
  // Row 23 starts 3 pixels, or 0.75 units, below the line's middle. Width 0.5 reaches 0.25 to each
  // side and stays clear of it, while 2.5 reaches 1.25 and covers it.
  EXPECT_EQ(px(24, 23), kBlack);
  EXPECT_NE(px(38, 23), kBlack);
}

TEST_F(LineTest, PositionCountGrowsWithOriginsAndIgnoresOutOfRangeWrites) {
  LineRenderer* l = line(true);
  // Growing keeps the two positions already set and fills the rest with origins. Valid indices are
  // now 0 to 59, so writes to 60 and -1 are dropped, and reading 60 gives the zero vector.
  l->setPositionCount(60);
  EXPECT_EQ(l->positionCount(), 60);
  EXPECT_EQ(l->GetPosition(59), (Vector3{}));
  EXPECT_EQ(l->GetPosition(1), (Vector3{3, 0, 0}));
  l->SetPosition(60, {9, 9, 9});
  l->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(l->GetPosition(60), (Vector3{}));
  l->setPositionCount(1);
  draw();
  EXPECT_EQ(count(kWhite), 0) << "one position draws nothing";
}

}  // namespace
}  // namespace kestrane::test
