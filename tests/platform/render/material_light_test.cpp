/*
 * Checks that a material's texture offset and scale decide which texel each screen column shows,
 * and that light colour, intensity and distance scale the colour of lit materials only. The
 * texture tests draw four differently coloured texels, so a scroll shows up as a changed order of
 * colours. The light tests fill the screen with mid grey and read one middle pixel, which leaves
 * room to get both darker and brighter. Most tests draw several times, and each stage builds on
 * the settings left by the one before.
 */
#include <gtest/gtest.h>

#include "platform/render/light.h"
#include "platform/render/png_io.h"
#include "platform/render/renderer.h"
#include "render_fixture.h"

namespace kestrane::test {
namespace {

// A 4 x 1 texture: red, green, blue, white.
void writeStripes(const std::string& dir) {
  // Four bytes per texel: red, green, blue, alpha, all opaque.
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::string error;
  ASSERT_TRUE(writePng(dir + "/sprites/stripes.png", rgba, 4, 1, 4, error)) << error;
}

class MaterialTest : public RenderTest {
 protected:
  // An 8 x 8 screen showing exactly the 1 x 1 quad of a Renderer: two pixels per texel.
  Renderer* quad() {
    writeStripes(contentDir());
    screen(8, 8, 0.5f);
    auto* r = object("Quad")->AddComponent<Renderer>();
    r->material.mainTexture.name = "stripes";
    return r;
  }
  // The colour of each texel-wide column, left to right.
  std::vector<Rgba8> columns() {
    draw();
    // Each texel is two pixels wide, so columns 0, 2, 4 and 6 hit each one once.
    return {px(0, 4), px(2, 4), px(4, 4), px(6, 4)};
  }
};

TEST_F(MaterialTest, MainTexOffsetScrollsTheTextureAcrossTheQuad) {
  Renderer* r = quad();
  EXPECT_EQ(columns(), (std::vector<Rgba8>{kRed, kGreen, kBlue, kWhite}));
  // A quarter of the width is one texel of four, so the quad now starts at green and red wraps
  // round to the right.
  r->material.SetTextureOffset("_MainTex", {0.25f, 0});
  EXPECT_EQ(r->material.GetTextureOffset("_MainTex"), (Vector2{0.25f, 0}));
  EXPECT_EQ(columns(), (std::vector<Rgba8>{kGreen, kBlue, kWhite, kRed}));
  // Offsets keep scrolling past the texture's edge, as time grows.
  r->material.SetTextureOffset("_MainTex", {2.75f, 0});
  // Only the fraction counts: 2.75 acts as 0.75, three texels along, which starts at white. The
  // -0.25 below wraps to the same 0.75.
  EXPECT_EQ(columns(), (std::vector<Rgba8>{kWhite, kRed, kGreen, kBlue}));
  r->material.SetTextureOffset("_MainTex", {-0.25f, 0});
  EXPECT_EQ(columns(), (std::vector<Rgba8>{kWhite, kRed, kGreen, kBlue}));
}

TEST_F(MaterialTest, ScaleRepeatsAndOtherPropertiesChangeNothing) {
  Renderer* r = quad();
  r->material.SetTextureOffset("_BumpMap", {0.5f, 0});
  EXPECT_EQ(r->material.GetTextureOffset("_BumpMap"), (Vector2{}));
  r->material.SetTextureScale("_MainTex", {2, 1});
  // Scale 2 doubles the step between samples. Pixel 2 has its centre at 2.5 / 8 = 0.3125, which
  // becomes 0.625 and falls in the third texel, blue. Pixel 4 gives 1.125, which wraps to red.
  EXPECT_EQ(columns(), (std::vector<Rgba8>{kRed, kBlue, kRed, kBlue}));
}

TEST_F(MaterialTest, SpriteRendererScrollsItsTextureToo) {
  writeStripes(contentDir());
  screen(8, 3, 0.015f);  // 100 pixels per unit: the sprite is 4 x 1 pixels at columns 2 .. 5 of row 1
  auto* s = object("S")->AddComponent<SpriteRenderer>();
  s->sprite.name = "stripes";
  // Half the width is two texels, so blue comes first.
  s->material.SetTextureOffset("_MainTex", {0.5f, 0});
  draw();
  EXPECT_EQ((std::vector<Rgba8>{px(2, 1), px(3, 1), px(4, 1), px(5, 1)}),
            (std::vector<Rgba8>{kBlue, kWhite, kRed, kGreen}));
}

class LightTest : public RenderTest {
 protected:
  SpriteRenderer* litSquare() {
    screen(10, 10, 1);
    // The square is 2 x 2 units and fills the screen, so the middle pixel is always its own.
    SpriteRenderer* s = square("S", {}, {2, 2}, {0.5f, 0.5f, 0.5f, 1});
    s->material.lit = true;
    return s;
  }
  Light* light(Vector3 at, Color c, float intensity) {
    auto* l = object("Light", nullptr, at)->AddComponent<Light>();
    l->color = c;
    l->intensity = intensity;
    return l;
  }
};

TEST_F(LightTest, LitMaterialsTakeTheLightsColourAndIntensity) {
  litSquare();
  draw();
  EXPECT_EQ(px(5, 5), kBlack) << "no light reaches it";
  Light* l = light({}, {1, 0, 0, 1}, 1);
  draw();
  // Grey 0.5 times red 1 is 127.5 of 255, hence the tolerance of 1. The light has no green, so
  // that channel stays at 0.
  EXPECT_NEAR(px(5, 5).r, 128, 1);
  EXPECT_EQ(px(5, 5).g, 0);
  l->intensity = 2;  // brightens up to the texture's own colour
  draw();
  EXPECT_EQ(px(5, 5), kRed);
  l->lightType = LightType::Directional;
  l->color = {0, 1, 0, 1};
  l->intensity = 1;
  // Moved far away, so that any fading with distance would show as a darker square.
  l->transform().setLocalPosition({100, 0, 0});
  draw();
  EXPECT_NEAR(px(5, 5).g, 128, 1) << "a directional light reaches everything";
}

TEST_F(LightTest, PointLightsFadeWithDistanceAndUnlitMaterialsIgnoreLights) {
  SpriteRenderer* s = litSquare();
  // At distance 5 of range 10 half of intensity 2 is left, a factor of 1, so the grey keeps its
  // own 128.
  light({0, 5, 0}, Color::white(), 2)->range = 10;  // half way: half the light
  draw();
  EXPECT_NEAR(px(5, 5).r, 128, 1);
  light({0, 0, 0}, Color::white(), 0);
  draw();
  EXPECT_NEAR(px(5, 5).r, 128, 1) << "a light at intensity 0 adds nothing";
  s->material.lit = false;
  // With every light at 0 a lit square would be black, so the 128 below can only come from the
  // unlit colour.
  for (GameObject* o : engine().objects())
    if (auto* l = o->GetComponent<Light>()) l->intensity = 0;
  draw();
  EXPECT_NEAR(px(5, 5).r, 128, 1) << "unlit: its own colour";
}

}  // namespace
}  // namespace kestrane::test
