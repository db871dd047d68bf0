// A turned (or sheared) texture draw gives, pixel for pixel, what the plain per-pixel way gives:
// at every angle and scale, mirrored, cut by the screen's edges, wrapped, under every kind of
// tint, with wide vectors and without, and drawn in bands of rows as the helpers draw it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/render/rasterizer.h"
#include "render_fixture.h"

namespace kestrane::test {
namespace {

constexpr int kW = 300, kH = 200;

Texture textureOf(int w, int h, auto&& texel) {
  Image image;
  image.width = w;
  image.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba8 c = texel(x, y);
      image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
    }
  Texture t;
  EXPECT_TRUE(Texture::fromImage(image, t));
  return t;
}

uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// The textures drawn: a ball with a soft edge, a hole and a see-through band; a long strip,
// opaque but for its ends (rows longer than the rasteriser gathers at once); an opaque square;
// and one that shows nothing.
const std::vector<Texture>& textures() {
  static const std::vector<Texture> all = [] {
    std::vector<Texture> t;
    t.push_back(textureOf(41, 29, [](int x, int y) {
      const float dx = (x + 0.5f - 20.5f) / 19, dy = (y + 0.5f - 14.5f) / 13;
      const float edge = (1 - std::sqrt(dx * dx + dy * dy)) * 9;
      const float hx = x + 0.5f - 28, hy = y + 0.5f - 10;
      float a = std::clamp(edge, 0.0f, 1.0f) * 255;
      if (hx * hx + hy * hy < 9) a = 0;
      if (y == 20) a *= 0.4f;
      return Rgba8{byte(x * 6.0f), byte(y * 8.0f + 20), byte(255 - x * 3.0f), byte(a)};
    }));
    t.push_back(textureOf(150, 7, [](int x, int y) {
      const uint8_t a = x == 0 || x == 149 ? 90 : x == 1 || x == 148 ? 200 : 255;
      return Rgba8{byte(x * 1.7f), byte(200 - y * 20.0f), byte(x % 17 * 15.0f), a};
    }));
    t.push_back(textureOf(16, 16, [](int x, int y) { return Rgba8{byte(x * 16.0f), byte(y * 16.0f), 128, 255}; }));
    t.push_back(textureOf(9, 9, [](int x, int y) { return Rgba8{byte(x * 20.0f), byte(y * 20.0f), 50, 0}; }));
    return t;
  }();
  return all;
}

struct Turned {
  const char* what;
  int texture;
  Vector2 du, dv;  // one texel's step along u and v on the screen
  Vector2 centre;  // where the middle of the drawn part lands
  bool wrap = false;
  Vector2 offset{};
  Vector2 extent{};  // of the drawn part; none: the texture's size
};

// Steps of `su` and `sv` pixels a texel, turned by `degrees` (y is down the screen).
Turned turned(const char* what, int texture, float degrees, float su, float sv, Vector2 centre) {
  const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
  return {what, texture, {su * c, su * s}, {-sv * s, sv * c}, centre};
}

Turned wrapped(Turned t, Vector2 extent, Vector2 offset) {
  t.wrap = true;
  t.extent = extent;
  t.offset = offset;
  return t;
}

Turned cut(Turned t, Vector2 extent) {
  t.extent = extent;
  return t;
}

const Color kTints[] = {{1, 1, 1, 1}, {0.5f, 1, 0.25f, 1}, {1, 0.8f, 0.6f, 0.5f}, {1.6f, 1, 0.5f, 1}};
const char* const kTintNames[] = {"white", "tinted", "see-through", "brighter"};

// A background that differs from pixel to pixel, so that a blend done wrong or twice shows.
void paintBackground(Framebuffer& fb) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = fb.row(y) + x * 3;
      p[0] = static_cast<uint8_t>(x * 7 + y);
      p[1] = static_cast<uint8_t>(y * 5 + x / 3);
      p[2] = static_cast<uint8_t>((x + y) * 3);
    }
}

// The first pixel where the two frames differ, or an empty string.
std::string firstDifference(const Framebuffer& a, const Framebuffer& b) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        std::ostringstream os;
        os << "pixel " << x << ", " << y << ": " << a.pixel(x, y) << " against " << b.pixel(x, y);
        return os.str();
      }
  return {};
}

class TurnedDraw : public testing::TestWithParam<Turned> {};

TEST_P(TurnedDraw, IsThePlainWayPixelForPixel) {
  const Turned& c = GetParam();
  const Texture& tex = textures()[static_cast<size_t>(c.texture)];
  TextureDraw d;
  d.texture = &tex;
  d.du = c.du;
  d.dv = c.dv;
  d.extentU = c.extent.x > 0 ? c.extent.x : static_cast<float>(tex.width());
  d.extentV = c.extent.y > 0 ? c.extent.y : static_cast<float>(tex.height());
  d.origin = c.centre - c.du * (d.extentU / 2) - c.dv * (d.extentV / 2);
  d.wrap = c.wrap;
  d.offsetU = c.offset.x;
  d.offsetV = c.offset.y;
  Framebuffer plain, fast;
  plain.resize(kW, kH);
  fast.resize(kW, kH);
  for (size_t t = 0; t < std::size(kTints); ++t) {
    d.tint = tintOf(kTints[t]);
    paintBackground(plain);
    ASSERT_TRUE(drawTextureTurnedPlain(plain, d)) << "the map is upright";
    for (bool wide : {true, false})
      for (int bands : {1, 3}) {
        paintBackground(fast);
        setWideVectors(wide);
        for (int b = 0; b < bands; ++b) drawTexture(RasterTarget(fast, kH * b / bands, kH * (b + 1) / bands), d);
        setWideVectors(true);
        EXPECT_EQ(firstDifference(fast, plain), "")
            << kTintNames[t] << (wide ? "" : ", narrow") << (bands > 1 ? ", in bands" : "");
      }
  }
  if (c.texture == 3) return;
  // The case draws something at all (the plain frame holds the last tint's drawing).
  paintBackground(fast);
  EXPECT_NE(firstDifference(fast, plain), "") << "nothing drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnedDraw,
    testing::Values(turned("a slight turn", 0, 3, 1, 1, {150, 100}),
                    turned("an eighth of a turn", 0, 45, 1, 1, {150, 100}),
                    turned("a quarter turn", 0, 90, 1, 1, {150, 100}),
                    turned("nearly upside down", 0, 179, 1, 1, {150, 100}),
                    turned("three quarters mirrored", 0, 270, -1, 1, {150, 100}),
                    turned("mirrored both ways", 0, 200, -1.3f, -0.8f, {150, 100}),
                    turned("shrunk", 0, 30, 0.45f, 0.6f, {150, 100}),
                    turned("shrunk a lot", 2, 45, 0.05f, 0.05f, {150.3f, 100.6f}),
                    turned("grown past every edge", 0, 137, 9, 9, {150, 100}),
                    turned("rows longer than a gather", 1, 8, 2.7f, 3, {150, 100}),
                    turned("over the left edge", 0, 60, 2, 2, {5, 100}),
                    turned("over the right edge", 0, -25, 2, 1.5f, {295, 100}),
                    turned("over the top", 1, 80, 1.5f, 1.5f, {150, 3}),
                    turned("over the bottom", 1, -100, 1.5f, 1.5f, {150, 197}),
                    turned("over a corner", 2, 200, 3, 3, {298, 198}),
                    turned("opaque and grown", 2, 12, 7, 7, {150, 100}),
                    turned("nothing shows", 3, 33, 5, 5, {150, 100}),
                    cut(turned("part of the texture", 0, 20, 2, 2, {150, 100}), {25.5f, 17.25f}),
                    Turned{"sheared along the rows", 0, {1.3f, 0}, {0.7f, 1.1f}, {150, 100}},
                    Turned{"sheared down the columns", 1, {1.1f, 0.4f}, {0, 1.6f}, {150, 100}},
                    wrapped(turned("wrapped with offsets", 0, 33, 1.2f, 1.2f, {150, 100}), {100, 70}, {5.5f, -3.25f}),
                    wrapped(turned("wrapped and shrunk", 2, 71, 0.3f, 0.4f, {150, 100}), {900, 700}, {-7, 2})),
    [](const testing::TestParamInfo<Turned>& i) { return testName(i.param.what); });

}  // namespace
}  // namespace kestrane::test
