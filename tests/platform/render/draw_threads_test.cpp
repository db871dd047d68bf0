// Drawing with helper threads gives the picture the main thread alone draws, and the pixel
// loops give what the blending rule says for every alpha.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/png_io.h"
#include "platform/render/rasterizer.h"
#include "render_fixture.h"

namespace kestrane::test {
namespace {

// A 256 x 4 sprite: column x has alpha x, and a colour that changes along the row.
void writeRamp(const std::string& dir) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 256; ++x)
      rgba.insert(rgba.end(), {uint8_t(255 - x), uint8_t(x * 7), uint8_t(90 + y * 40), uint8_t(x)});
  std::string error;
  ASSERT_TRUE(writePng(dir + "/sprites/ramp.png", rgba.data(), 256, 4, 4, error)) << error;
}

uint8_t premultiplied(int c, int a) { return static_cast<uint8_t>((c * a + 127) / 255); }

// Source over the destination in premultiplied 8-bit channels, the tint (in 256ths) applied to
// the texel first and the colour never brighter than its cover.
uint8_t over(int dst, int c, int a, int tint, int tintAlpha) {
  const int alpha = a * tintAlpha >> 8;
  const int colour = std::min(premultiplied(c, a) * tint >> 8, alpha);
  return static_cast<uint8_t>(colour + (dst * (256 - (alpha + (alpha >> 7))) >> 8));
}

struct Tinted {
  const char* name;
  Color color;
};

class RampBlend : public RenderTest, public testing::WithParamInterface<Tinted> {};

TEST_P(RampBlend, EveryAlphaBlendsByTheRule) {
  writeRamp(contentDir());
  // One texel a pixel: 256 x 4 pixels at 100 per unit.
  screen(256, 4, 0.02f);
  Camera::main()->backgroundColor = {0.2f, 0.6f, 1.0f, 1};
  auto* s = object("Ramp")->AddComponent<SpriteRenderer>();
  s->sprite.name = "ramp";
  s->color = GetParam().color;
  draw();
  const Rgba8 bg = toRgba8(Camera::main()->backgroundColor);
  const Tint t = tintOf(GetParam().color);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 256; ++x) {
      const int row = y;  // the image's first row at the top of the screen
      const Rgba8 want{over(bg.r, 255 - x, x, static_cast<int>(t.r), static_cast<int>(t.a)),
                       over(bg.g, x * 7 & 255, x, static_cast<int>(t.g), static_cast<int>(t.a)),
                       over(bg.b, 90 + row * 40, x, static_cast<int>(t.b), static_cast<int>(t.a)), 255};
      ASSERT_EQ(px(x, y), want) << "x " << x << " y " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Tints, RampBlend,
                         testing::Values(Tinted{"White", {1, 1, 1, 1}}, Tinted{"Tinted", {0.5f, 1, 0.25f, 1}},
                                         Tinted{"SeeThrough", {1, 0.8f, 0.6f, 0.5f}}),
                         [](const testing::TestParamInfo<Tinted>& i) { return std::string(i.param.name); });

// Runs of texels drawn texel for pixel go sixteen or thirty-two bytes at a time, with an opaque
// middle copied: a sprite with soft ends and an opaque middle, moved across a narrow screen a
// pixel at a time (cut by either edge down to slivers of a pixel), under every kind of tint,
// with wide vectors and without.
class RunBlend : public RenderTest, public testing::WithParamInterface<Tinted> {};

TEST_P(RunBlend, RunsOfEveryLengthAndPlaceBlendByTheRule) {
  constexpr int kW = 40, kScreen = 48;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < kW; ++x) {
      const int alpha = x == 0 || x == kW - 1 ? 0 : x == 1 ? 60 : x == 2 ? 130 : x == kW - 3 ? 200 : x == kW - 2 ? 90 : 255;
      rgba.insert(rgba.end(), {uint8_t(40 + x * 5), uint8_t(250 - x * 6), uint8_t(x * 3 + y * 90), uint8_t(alpha)});
    }
  std::string error;
  ASSERT_TRUE(writePng(contentDir() + "/sprites/edged.png", rgba.data(), kW, 2, 4, error)) << error;
  // One texel a pixel: 48 x 2 pixels at 100 per unit.
  screen(kScreen, 2, 0.01f);
  Camera::main()->backgroundColor = {0.2f, 0.6f, 1.0f, 1};
  const Rgba8 bg = toRgba8(Camera::main()->backgroundColor);
  const Tint t = tintOf(GetParam().color);
  auto* s = object("Edged")->AddComponent<SpriteRenderer>();
  s->sprite.name = "edged";
  s->color = GetParam().color;
  for (int shift = -kW - 4; shift <= kW + 4; ++shift)
    for (bool wide : {true, false}) {
      setWideVectors(wide);
      s->transform().setLocalPosition({shift * 0.01f, 0, 0});
      draw();
      setWideVectors(true);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kScreen; ++x) {
          const int col = x - (kScreen - kW) / 2 - shift;
          Rgba8 want = bg;
          if (col >= 0 && col < kW) {
            const uint8_t* p = &rgba[static_cast<size_t>((y * kW + col) * 4)];
            want = {over(bg.r, p[0], p[3], static_cast<int>(t.r), static_cast<int>(t.a)),
                    over(bg.g, p[1], p[3], static_cast<int>(t.g), static_cast<int>(t.a)),
                    over(bg.b, p[2], p[3], static_cast<int>(t.b), static_cast<int>(t.a)), 255};
          }
          ASSERT_EQ(px(x, y), want) << "shift " << shift << ", x " << x << " y " << y << (wide ? "" : ", narrow");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tints, RunBlend,
                         testing::Values(Tinted{"White", {1, 1, 1, 1}}, Tinted{"Tinted", {0.5f, 1, 0.25f, 1}},
                                         Tinted{"SeeThrough", {1, 0.8f, 0.6f, 0.5f}},
                                         Tinted{"Brighter", {1.6f, 1, 0.5f, 1}}),
                         [](const testing::TestParamInfo<Tinted>& i) { return std::string(i.param.name); });

TEST_F(RenderTest, HelpersDrawWhatTheMainThreadDrawsAlone) {
  writeRamp(contentDir());
  screen(300, 500, 2.5f);
  for (int i = 0; i < 120; ++i) {
    GameObject* o = object("S", nullptr, {-1.5f + (i % 11) * 0.3f, -2.4f + (i / 11) * 0.45f, 0});
    o->transform().setLocalEulerAngles({0, 0, i % 3 == 0 ? 17.0f * i : 0});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite.name = i % 2 ? "ramp" : "circle";
    s->color = {1, 0.3f + (i % 5) * 0.15f, 1, i % 4 ? 1.0f : 0.6f};
    s->sortingOrder = i % 3;
  }
  RenderSystem& rs = renderSystem();
  const int helpers = rs.drawThreads();
  const int64_t share = rs.shareWorthAThread;
  rs.setDrawThreads(0);
  draw();
  const std::vector<uint8_t> alone(rs.frame().data(), rs.frame().data() + rs.frame().byteSize());
  rs.setDrawThreads(3);
  rs.shareWorthAThread = 0;  // every helper, however small the frame
  for (int frame = 0; frame < 3; ++frame) {
    draw();
    EXPECT_EQ(rs.helpersCalled(), 3);
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), rs.frame().data())) << "frame " << frame;
  }
  rs.shareWorthAThread = share;
  rs.setDrawThreads(helpers);
}

TEST_F(RenderTest, SmallFrameIsDrawnByTheMainThreadAlone) {
  screen(40, 40, 1);
  square("S", {0, 0, 0}, {1, 1}, Color::white());
  const int helpers = renderSystem().drawThreads();
  renderSystem().setDrawThreads(3);
  for (int frame = 0; frame < 3; ++frame) {
    draw();
    EXPECT_EQ(renderSystem().helpersCalled(), 0);
  }
  renderSystem().setDrawThreads(helpers);
}

}  // namespace
}  // namespace kestrane::test
