// What the terrain draws: its fill below the path in colour or with a repeating texture, and
// the edge along the path.
#include <gtest/gtest.h>

#include "platform/render/png_io.h"
#include "platform/render/render_fixture.h"
#include "platform/terrain/terrain2d.h"

namespace kestrane::test {
namespace {

class TerrainDrawing : public RenderTest {
 protected:
  // A 20 x 20 screen at 10 pixels per unit, flat ground along y = 0 down to y = -2.
  Terrain2D* flatGround() {
    screen(20, 20, 1);
    GameObject* o = object("Ground");
    auto t = std::make_unique<Terrain2D>();
    t->path = {{-2, 0}, {0, 0}, {2, 0}};
    t->bottom = -2;
    t->fillColor = Color::white();
    t->edgeWidth = 0;
    t->collider = TerrainCollider::None;
    return static_cast<Terrain2D*>(o->AddComponent(std::move(t)));
  }
};

TEST_F(TerrainDrawing, FillsFromThePathDownToTheBottomAndDrawsTheEdge) {
  Terrain2D* t = flatGround();
  t->fillColor = {0, 1, 0, 1};
  draw();
  EXPECT_EQ(box(kGreen), (Box{0, 10, 20, 20}));
  t->edgeWidth = 0.4f;
  t->edgeColor = {1, 0, 0, 1};
  draw();
  EXPECT_EQ(box(kRed), (Box{0, 8, 20, 12}));
  // A moved point shows only once the terrain is rebuilt.
  t->SetPoint(1, {0, -1});
  t->edgeWidth = 0;
  draw();
  EXPECT_EQ(px(10, 11), kGreen);
  t->Rebuild(false);
  draw();
  EXPECT_EQ(px(10, 16), kBlack);  // the dip at the middle reaches the screen's bottom
  EXPECT_EQ(px(2, 16), kGreen);   // its slope, lower than before at the side
}

TEST_F(TerrainDrawing, ATextureRepeatsOverTheFill) {
  // Two texels, red then blue, one texel per unit through the material's scale.
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
  std::string error;
  ASSERT_TRUE(writePng(contentDir() + "/sprites/stripes.png", rgba, 2, 1, 4, error)) << error;
  Terrain2D* t = flatGround();
  t->material.mainTexture.name = "stripes";
  t->material.mainTextureScale = {0.01f, 0.01f};
  draw();
  EXPECT_EQ(count(kRed) + count(kBlue), 200);  // the whole fill, nothing else
  EXPECT_EQ(count(kRed), 100);
  // Columns alternate every unit (ten pixels): red from the object's origin to the right.
  EXPECT_EQ(px(12, 15), kRed);
  EXPECT_EQ(px(5, 15), kBlue);
  EXPECT_EQ(px(15, 5), kBlack);
}

}  // namespace
}  // namespace kestrane::test
