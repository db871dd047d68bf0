/*
 * Checks which of two overlapping sprites ends up on top by reading one pixel that both cover. A
 * table row gives the camera's sort mode and projection and the layer, order and position of both
 * squares; the test builds that scene, draws it once and compares the colour. The rows cover
 * layer, then order, then depth or axis, and last the order of creation.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "render_fixture.h"

namespace kestrane::test {
namespace {

// Two overlapping squares, red made first; which one shows where they overlap.
struct Overlap {
  const char* what;
  TransparencySortMode mode;
  bool perspective;
  const char *redLayer, *blueLayer;
  int redOrder, blueOrder;
  Vector3 redAt, blueAt;
  Rgba8 expected;
};

class SortingOrder : public RenderTest, public ::testing::WithParamInterface<Overlap> {};

TEST_P(SortingOrder, DecidesWhichSpriteIsOnTop) {
  const Overlap& p = GetParam();
  // Listed from back to front: a sprite in a later layer covers one in an earlier layer.
  engine().settings.sortingLayers = {"Back", "Default", "Front"};
  Camera* cam = screen(40, 40, 10);  // 2 pixels per unit
  cam->transparencySortMode = p.mode;
  cam->transparencySortAxis = {0, 1, 0};
  if (p.perspective) {
    cam->orthographic = false;
    cam->fieldOfView = 90;  // 20 pixels at unit depth: 2 per unit at depth 10
  }
  // Eight units across, red at x 3 reaches from -1 to 7 and blue at x 0 from -4 to 4. Red is made
  // first and would lose a full tie, so a row expecting red cannot pass on creation order alone.
  SpriteRenderer* red = square("Red", p.redAt, {8, 8}, {1, 0, 0, 1});
  SpriteRenderer* blue = square("Blue", p.blueAt, {8, 8}, {0, 0, 1, 1});
  red->sortingLayerName = p.redLayer;
  blue->sortingLayerName = p.blueLayer;
  red->sortingOrder = p.redOrder;
  blue->sortingOrder = p.blueOrder;
  draw();
  // World (1.5, 0) lies inside both squares in every case.
  EXPECT_EQ(px(23, 20), p.expected) << p.what;
}

constexpr auto D = TransparencySortMode::Default, P = TransparencySortMode::Perspective,
               O = TransparencySortMode::Orthographic, C = TransparencySortMode::CustomAxis;
// With the camera at z -10, red at (3, 0, 0) has view depth 10 and distance about 10.44, while
// blue at z 0.2 has 10.2 for both. Depth therefore puts red on top and distance puts blue on top,
// from the same two positions.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortingOrder,
    ::testing::Values(
        Overlap{"later made on top when all else ties", D, false, "Default", "Default", 0, 0, {}, {}, kBlue},
        Overlap{"higher order on top", D, false, "Default", "Default", 1, 0, {}, {}, kRed},
        Overlap{"layer beats order", D, false, "Front", "Back", -5, 5, {}, {}, kRed},
        Overlap{"unknown layer counts as Default", D, false, "Nowhere", "Back", 0, 0, {}, {}, kRed},
        Overlap{"nearer on top along the view", O, false, "Default", "Default", 0, 0, {0, 0, -1}, {}, kRed},
        Overlap{"default mode of an orthographic camera", D, false, "Default", "Default", 0, 0, {0, 0, -1}, {}, kRed},
        // Red is nearer along the view axis but farther from the camera itself.
        Overlap{"view depth in orthographic mode", O, true, "Default", "Default", 0, 0, {3, 0, 0}, {0, 0, 0.2f}, kRed},
        Overlap{"distance in perspective mode", P, true, "Default", "Default", 0, 0, {3, 0, 0}, {0, 0, 0.2f}, kBlue},
        Overlap{"default mode of a perspective camera", D, true, "Default", "Default", 0, 0, {3, 0, 0}, {0, 0, 0.2f}, kBlue},
        Overlap{"custom axis: higher up drawn behind", C, false, "Default", "Default", 0, 0, {0, 0.5f, 0}, {}, kBlue},
        Overlap{"custom axis: lower drawn in front", C, false, "Default", "Default", 0, 0, {0, -0.5f, 0}, {}, kRed}),
    [](const auto& info) { return testName(info.param.what); });

}  // namespace
}  // namespace kestrane::test
