#include "platform/render/debug_overlay.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace kestrane::test {
namespace {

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
  EXPECT_EQ(renderSystem().overlay().lines().size(), 1u) << "each frame starts empty";
  EXPECT_EQ(px(20, 20), kRed) << "on top of the sprite";
  EXPECT_EQ(px(4, 20), kRed);
  EXPECT_EQ(px(2, 20), kWhite);
  EXPECT_EQ(px(20, 4), kGreen) << "the circle's outline, 4 pixels from its centre";
  EXPECT_EQ(px(20, 8), kWhite) << "not filled";
  EXPECT_EQ(px(8, 32), kBlue);
}

}  // namespace
}  // namespace kestrane::test
