#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/png_io.h"
#include "render_fixture.h"

namespace kestrane::test {
namespace {

// Screen 40 x 20 pixels; the square's pixels must cover exactly the expected box.
struct Placement {
  const char* what;
  bool perspective;
  float sizeOrFov;
  Vector2 cameraAt;
  Vector3 position;
  Vector2 scale;
  float rotationZ;
  RenderTest::Box expected;
};

class SpritePlacement : public RenderTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(SpritePlacement, PixelsLandWhereTheCameraSays) {
  const Placement& p = GetParam();
  Camera* cam = screen(40, 20, p.sizeOrFov, p.cameraAt);
  if (p.perspective) {
    cam->orthographic = false;
    cam->fieldOfView = p.sizeOrFov;
  }
  SpriteRenderer* s = square("S", p.position, p.scale, Color::white());
  s->transform().setLocalEulerAngles({0, 0, p.rotationZ});
  draw();
  EXPECT_EQ(box(kWhite), p.expected) << p.what;
  const RenderTest::Box& b = p.expected;
  EXPECT_EQ(count(kWhite), (b.x1 - b.x0) * (b.y1 - b.y0)) << p.what;
}

// Orthographic size 1 on 20 rows: 10 pixels per unit; the camera centre is pixel (20, 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlacement,
    ::testing::Values(
        Placement{"centred", false, 1, {0, 0}, {0, 0, 0}, {0.4f, 0.6f}, 0, {18, 7, 22, 13}},
        Placement{"camera moved", false, 1, {2, 1}, {3, 1.5f, 0}, {0.4f, 0.6f}, 0, {28, 2, 32, 8}},
        Placement{"larger view", false, 2, {0, 0}, {1, 0, 0}, {0.8f, 0.4f}, 0, {23, 9, 27, 11}},
        Placement{"quarter turn", false, 1, {0, 0}, {0, 0, 0}, {0.4f, 0.6f}, 90, {17, 8, 23, 12}},
        // fov 90 on 20 rows: 10 pixels at unit depth, 2 per unit at depth 5.
        Placement{"perspective", true, 90, {0, 0}, {0, 0, -5}, {4, 2}, 0, {16, 8, 24, 12}}),
    [](const auto& info) { return testName(info.param.what); });

TEST_F(RenderTest, TintAndAlphaBlendOverTheBackground) {
  Camera* cam = screen(10, 10, 1);
  cam->backgroundColor = {0, 0, 1, 1};
  square("S", {}, {2, 2}, {1, 0, 0, 0.5f});
  draw();
  const Rgba8 p = px(5, 5);
  EXPECT_NEAR(p.r, 128, 2);
  EXPECT_EQ(p.g, 0);
  EXPECT_NEAR(p.b, 128, 2);
}

TEST_F(RenderTest, NothingIsDrawnWithoutCameraOrWhileDisabled) {
  engine().settings.screenWidth = engine().settings.screenHeight = 8;
  SpriteRenderer* s = square("S", {}, {10, 10}, Color::white());
  draw();
  EXPECT_EQ(count(kBlack), 64) << "no camera: black";
  screen(8, 8, 1);
  s->enabled = false;
  draw();
  EXPECT_EQ(count(kBlack), 64);
  s->enabled = true;
  s->gameObject().SetActive(false);
  draw();
  EXPECT_EQ(count(kBlack), 64);
  s->gameObject().SetActive(true);
  draw();
  EXPECT_EQ(count(kWhite), 64);
}

// A 4 x 2 image, left half red and right half blue, at 100 pixels per unit.
void writeHalves(const std::string& dir) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool left = x < 2;
      rgba.insert(rgba.end(), {uint8_t(left ? 255 : 0), 0, uint8_t(left ? 0 : 255), 255});
    }
  std::string error;
  ASSERT_TRUE(writePng(dir + "/sprites/halves.png", rgba.data(), 4, 2, 4, error)) << error;
}

TEST_F(RenderTest, PngSpriteMapsAtOneHundredPixelsPerUnitAndFlips) {
  writeHalves(contentDir());
  // Orthographic size 0.05 on 10 rows: 100 pixels per unit, one texel per pixel.
  screen(10, 10, 0.05f);
  GameObject* o = object("S");
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite.name = "halves";
  EXPECT_NEAR(s->bounds().size().x, 0.04f, 1e-6f);
  EXPECT_NEAR(s->bounds().size().y, 0.02f, 1e-6f);
  draw();
  EXPECT_EQ(box(kRed), (Box{3, 4, 5, 6}));
  EXPECT_EQ(box(kBlue), (Box{5, 4, 7, 6}));
  s->flipX = true;
  draw();
  EXPECT_EQ(box(kBlue), (Box{3, 4, 5, 6}));
  EXPECT_EQ(box(kRed), (Box{5, 4, 7, 6}));
  // Magnified three times through the object's scale, still texel-exact.
  s->flipX = false;
  o->transform().setLocalScale({3, 3, 1});
  engine().settings.screenWidth = 20;
  draw();
  EXPECT_EQ(box(kRed), (Box{4, 2, 10, 8}));
  EXPECT_EQ(box(kBlue), (Box{10, 2, 16, 8}));
}

// Texel for pixel, each screen row shows the texel row under its centre, for every fraction of
// a pixel the sprite sits at, upright and flipped (its rows then run the other way).
struct RowFraction {
  const char* name;
  bool flipY;
};

class TexelRows : public RenderTest, public testing::WithParamInterface<RowFraction> {};

TEST_P(TexelRows, EachRowShowsTheTexelRowUnderItsCentre) {
  constexpr int kRows = 8, kScreenRows = 16;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), {uint8_t(30 * y), uint8_t(255 - 30 * y), uint8_t(x * 60), 255});
  std::string error;
  ASSERT_TRUE(writePng(contentDir() + "/sprites/rows.png", rgba.data(), 4, kRows, 4, error)) << error;
  // 100 pixels per unit: the sprite's top edge is at row 4 when it sits at the centre.
  screen(8, kScreenRows, 0.08f);
  auto* s = object("Rows")->AddComponent<SpriteRenderer>();
  s->sprite.name = "rows";
  s->flipY = GetParam().flipY;
  for (int k = 0; k < 24; ++k) {
    const float up = k / 8.0f + 1 / 16.0f;  // pixels, never on a pixel centre's edge
    s->transform().setLocalPosition({0, up / 100, 0});
    draw();
    const float top = 4 - up;
    for (int y = 0; y < kScreenRows; ++y) {
      const int row = static_cast<int>(std::floor(y + 0.5f - top));
      const int texel = GetParam().flipY ? kRows - 1 - row : row;
      const Rgba8 want = row >= 0 && row < kRows ? Rgba8{uint8_t(30 * texel), uint8_t(255 - 30 * texel), 60, 255} : kBlack;
      ASSERT_EQ(px(3, y), want) << "up " << up << ", row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Flips, TexelRows, testing::Values(RowFraction{"Upright", false}, RowFraction{"Flipped", true}),
                         [](const testing::TestParamInfo<RowFraction>& i) { return std::string(i.param.name); });

TEST_F(RenderTest, MissingSpriteDrawsNothingAndWarnsOnce) {
  contentDir();
  screen(8, 8, 1);
  auto* s = object("S")->AddComponent<SpriteRenderer>();
  s->sprite.name = "nothing_here";
  draw();
  draw();
  EXPECT_EQ(count(kBlack), 64);
  EXPECT_EQ(engine().log.count("Missing sprite: nothing_here"), 1u);
}

TEST_F(RenderTest, SetSpriteSwapsByNameAndKeepsTheSpriteForAnUnknownName) {
  contentDir();
  screen(8, 8, 1);
  SpriteRenderer* s = square("S", {}, {2, 2}, Color::white());
  draw();
  const int squarePixels = count(kWhite);
  s->SetSprite("circle");
  EXPECT_EQ(s->sprite.name, "circle");
  draw();
  EXPECT_GT(count(kWhite), 0);
  EXPECT_LT(count(kWhite), squarePixels) << "a circle leaves the corners";
  s->SetSprite("nothing_here");
  EXPECT_EQ(s->sprite.name, "circle");
  EXPECT_EQ(engine().log.count("Missing sprite: nothing_here"), 1u);
}

TEST_F(RenderTest, CircleShapeIsRoundAndOneUnitAcross) {
  screen(40, 40, 1);  // 20 pixels per unit
  auto* s = square("C", {}, {1, 1}, Color::white());
  s->sprite.name = "circle";
  draw();
  EXPECT_EQ(px(20, 20), kWhite);
  EXPECT_EQ(px(11, 20), kWhite);
  EXPECT_EQ(px(20, 28), kWhite);
  EXPECT_EQ(px(11, 11), kBlack) << "the square's corner is outside the circle";
  EXPECT_EQ(px(8, 20), kBlack);
  EXPECT_NEAR(s->bounds().size().x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace kestrane::test
