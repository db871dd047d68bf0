/*
 * Checks that the debug view asks its sources for shapes only while switched on, and that it lies
 * above the sprites but below the user interface. One test draws the same scene with the view off,
 * then on, then with a button added, and reads single pixels after each stage.
 */
#include "platform/render/debug_overlay.h"

#include <gtest/gtest.h>

#include "platform/engine/ui.h"
#include "render_fixture.h"

namespace kestrane::test {
namespace {

// At 4 pixels per unit around pixel (20, 20), with rows counted downwards, the line covers columns
// 4 to 36, the circle's centre falls on (20, 8) and the point on (8, 32).
TEST_F(RenderTest, DebugViewDrawsItsShapesOverTheFrameOnlyWhenOn) {
  screen(40, 40, 5);  // 4 pixels per unit
  square("Wall", {}, {20, 20}, Color::white());
  int fills = 0;
  renderSystem().addDebugOverlaySource([&fills](DebugOverlay& o) {
    ++fills;
    o.line({-4, 0, 0}, {4, 0, 0}, {1, 0, 0, 1});
    o.circle({0, 3, 0}, 1, {0, 1, 0, 1});
    o.point({-3, -3, 0}, {0, 0, 1, 1});
  });
  draw();
  EXPECT_EQ(fills, 0);
  EXPECT_EQ(count(kWhite), 40 * 40);
  renderSystem().debugDraw = true;
  draw();
  draw();
  EXPECT_EQ(fills, 2);
  // The source has run twice by now, so a list kept between frames would hold two lines.
  EXPECT_EQ(renderSystem().overlay().lines().size(), 1u) << "each frame starts empty";
  EXPECT_EQ(px(20, 20), kRed) << "on top of the sprite";
  EXPECT_EQ(px(4, 20), kRed);
  EXPECT_EQ(px(2, 20), kWhite);
  EXPECT_EQ(px(20, 4), kGreen) << "the circle's outline, 4 pixels from its centre";
  EXPECT_EQ(px(20, 8), kWhite) << "not filled";
  EXPECT_EQ(px(8, 32), kBlue);
  // The user interface stays readable: it is drawn over the debug view.
  GameObject* canvas = object("Canvas");
  canvas->AddComponent<Canvas>();
  auto* panel = object("Panel", canvas)->AddComponent<Button>();
  panel->size = {10, 10};  // columns and rows 15 .. 24 of the 40 x 40 screen
  panel->color = {0, 0, 1, 1};
  draw();
  EXPECT_EQ(px(20, 20), kBlue) << "the UI covers the debug line";
  EXPECT_EQ(px(4, 20), kRed) << "beside the UI the line shows";
}

}  // namespace
}  // namespace kestrane::test
