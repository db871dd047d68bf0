// --debug-draw: what the physics sees, drawn over the frame.
#include <gtest/gtest.h>

#include "app/kestrane_in_process.h"
#include "app/physics_debug_view.h"
#include "app/register_all.h"
#include "game/casting/cast_colors.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/png_io.h"
#include "platform/render/render_system.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// Pixels of exactly the overlay colour.
int pixelsOf(const Image& image, Color c) {
  const Rgba8 want = toRgba8(c);
  int n = 0;
  // A pixel takes four bytes, red, green, blue and alpha; alpha is not compared.
  for (size_t i = 0; i < image.pixels.size(); i += 4)
    n += image.pixels[i] == want.r && image.pixels[i + 1] == want.g && image.pixels[i + 2] == want.b;
  return n;
}

Image shot(const std::vector<std::string>& extra) {
  TempContent out;
  std::vector<std::string> args{"run", "Lab", "--frames", "5", "--screenshot", out.path("shot.png")};
  args.insert(args.end(), extra.begin(), extra.end());
  CommandResult r = kestraneCommand(args);
  EXPECT_EQ(r.status, 0) << r.err;
  Image image;
  std::string error;
  EXPECT_TRUE(readPng(out.path("shot.png"), image, error)) << error;
  return image;
}

TEST(DebugView, RunDrawsCollidersAndTriggersOnlyWhenAsked) {
  const Image plain = shot({}), debug = shot({"--debug-draw"});
  // None of this colour without the option means that the pixels counted below come from the
  // overlay and not from the level's own picture.
  EXPECT_EQ(pixelsOf(plain, DebugOverlay::kCollider), 0);
  EXPECT_GT(pixelsOf(debug, DebugOverlay::kCollider), 1000) << "four walls and two balls";
  EXPECT_GT(pixelsOf(debug, DebugOverlay::kTrigger), 100) << "the zone";
}

TEST(DebugView, TheShippedBeamAndLookAheadAreDrawnInTheirOwnColours) {
  const Image plain = shot({}), debug = shot({"--debug-draw"});
  for (Color own : {cast_colors::kBeamRay, cast_colors::kCircleSweep}) EXPECT_EQ(pixelsOf(plain, own), 0);
  EXPECT_GT(pixelsOf(debug, cast_colors::kBeamRay), 300) << "the beam's rays";
  EXPECT_GT(pixelsOf(debug, cast_colors::kCircleSweep), 20) << "the ball's look-ahead sweep";
}

// A 40 by 40 pixel view of 10 by 10 units around the origin, with one wall to cast at. A point
// lands on column (x + 5) * 4 and row (5 - y) * 4, as rows count downwards: (-4, 0) is pixel (4,
// 20).
class DebugViewCasts : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerAllTypes();
    installPhysicsDebugView();
    engine().settings.screenWidth = engine().settings.screenHeight = 40;
    GameObject* cam = object("Camera", nullptr, {0, 0, -10});
    // The size is half the height of the view, so 10 units fill 40 pixels.
    cam->AddComponent<Camera>()->orthographicSize = 5;  // 4 pixels per unit
    GameObject* wall = object("Wall", nullptr, {3, 0, 0});
    // Centred on x = 3, the wall spans x from 2.5 to 3.5 and y from -4 to 4, so rays at y = 0 and
    // y = 2 both meet it.
    wall->AddComponent<BoxCollider2D>()->size = {1, 8};
    renderSystem().debugDraw = true;
  }
  void TearDown() override {
    // Undoes what SetUp switched on, so that the overlay does not carry over into later tests.
    renderSystem().debugDraw = false;
    EngineTest::TearDown();
  }
};

TEST_F(DebugViewCasts, CastsOfTheFrameAreDrawnOnceThenForgotten) {
  const RaycastHit2D hit = Physics2D::Raycast({-4, 0}, {1, 0});
  ASSERT_TRUE(hit);
  renderSystem().renderFrame();
  const Framebuffer& f = renderSystem().frame();
  // The ray runs from x = -4 (pixel 4) to the wall's face at x = 2.5 (pixel 30), on row 20.
  EXPECT_EQ(f.pixel(10, 20), toRgba8(DebugOverlay::kRay));
  EXPECT_EQ(f.pixel(30, 20), toRgba8(DebugOverlay::kContact)) << "the hit point";
  // Row 10 is y = 2.5, on the wall's face but well away from the ray on row 20.
  EXPECT_EQ(f.pixel(30, 10), toRgba8(DebugOverlay::kCollider)) << "the wall's outline";
  // Nothing is cast between the two frames, so a ray still visible now would be left over from the
  // first.
  renderSystem().renderFrame();
  EXPECT_NE(renderSystem().frame().pixel(10, 20), toRgba8(DebugOverlay::kRay)) << "no cast since the last frame";
}

TEST_F(DebugViewCasts, EachCasterDrawsInItsOwnColour) {
  const Color own{1.0f, 0.35f, 0.9f, 1};
  {
    // The colour holds for as long as this object lives. The braces end it before the second cast,
    // which must fall back to the view's colour.
    Physics2D::CastColor look(own);
    ASSERT_TRUE(Physics2D::Raycast({-4, 0}, {1, 0}));
  }
  // At y = 2 this ray is drawn on row (5 - 2) * 4 = 12, clear of the first one on row 20.
  ASSERT_TRUE(Physics2D::Raycast({-4, 2}, {1, 0}));
  renderSystem().renderFrame();
  const Framebuffer& f = renderSystem().frame();
  EXPECT_EQ(f.pixel(10, 20), toRgba8(own));
  EXPECT_EQ(f.pixel(10, 12), toRgba8(DebugOverlay::kRay)) << "outside the scope: the view's own colour";
}

}  // namespace
}  // namespace kestrane::test
