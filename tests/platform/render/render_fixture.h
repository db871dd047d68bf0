#pragma once
// A tiny screen, a camera and helpers to read what landed in the frame.
#include <string>

#include "platform/engine/camera.h"
#include "platform/render/framebuffer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "support/scene_builder.h"

namespace kestrane::test {

inline constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

class RenderTest : public EngineTest {
 public:
  struct Box {
    int x0, y0, x1, y1;
    bool operator==(const Box&) const = default;
  };

 protected:
  void SetUp() override;
  void TearDown() override;
  // A w x h screen and an orthographic camera at (x, y, -10) showing `size` units above and
  // below its centre, with a black background.
  Camera* screen(int w, int h, float size, Vector2 at = {});
  // A white square of the given size at a position, tinted.
  SpriteRenderer* square(const std::string& name, Vector3 position, Vector2 size, Color tint);
  const Framebuffer& draw();
  Rgba8 px(int x, int y) const { return renderSystem().frame().pixel(x, y); }
  // Pixels of exactly this colour, and the box around them ([x0, x1) x [y0, y1)).
  int count(Rgba8 c) const;
  Box box(Rgba8 c) const;
  // A content folder of its own with a sprites/ folder, for PNG sprites.
  std::string contentDir();

 private:
  std::string dir_;
};

std::ostream& operator<<(std::ostream& os, const Rgba8& c);
std::ostream& operator<<(std::ostream& os, const RenderTest::Box& b);
// A parameterised case's description as a test name.
std::string testName(const char* what);

}  // namespace kestrane::test
