/*
 * Gives each render test the shared render system in a known state, plus helpers that build a
 * small scene and read back its pixels. A test calls screen() and square(), then draw(), and only
 * then count() or box(), which scan the last rendered frame.
 */
#include "render_fixture.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "platform/engine/engine.h"

namespace kestrane::test {

void RenderTest::SetUp() {
  EngineTest::SetUp();
  engine().addSystem(&renderSystem());
  renderSystem().clear();
  renderSystem().debugDraw = false;
}

// Settings changed on the shared render system are put back here, so they don't leak into the next
// test.
void RenderTest::TearDown() {
  renderSystem().debugDraw = false;
  renderSystem().drawEveryFrame = false;
  renderSystem().clearDebugOverlaySources();
  engine().removeSystem(&renderSystem());
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
  EngineTest::TearDown();
}

Camera* RenderTest::screen(int w, int h, float size, Vector2 at) {
  engine().settings.screenWidth = w;
  engine().settings.screenHeight = h;
  GameObject* o = object("Camera", nullptr, {at.x, at.y, -10});
  o->tag = "MainCamera";
  Camera* c = o->AddComponent<Camera>();
  // The view is 2 * size units tall, so 20 rows at size 1 give 10 pixels per unit.
  c->orthographicSize = size;
  c->backgroundColor = Color::black();
  return c;
}

SpriteRenderer* RenderTest::square(const std::string& name, Vector3 position, Vector2 size, Color tint) {
  GameObject* o = object(name, nullptr, position);
  // The built-in square is one unit across, so the scale is its size in units.
  o->transform().setLocalScale({size.x, size.y, 1});
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite.name = "square";
  r->color = tint;
  return r;
}

const Framebuffer& RenderTest::draw() {
  renderSystem().renderFrame();
  return renderSystem().frame();
}

int RenderTest::count(Rgba8 c) const {
  const Framebuffer& f = renderSystem().frame();
  int n = 0;
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x) n += f.pixel(x, y) == c;
  return n;
}

RenderTest::Box RenderTest::box(Rgba8 c) const {
  const Framebuffer& f = renderSystem().frame();
  // Starts inside out so the first match sets all four edges: a lone pixel (3, 4) gives {3, 4, 4,
  // 5}. With no match on a 40 x 20 frame, {40, 20, 0, 0} comes back.
  Box b{f.width(), f.height(), 0, 0};
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x)
      if (f.pixel(x, y) == c) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
  return b;
}

std::string RenderTest::contentDir() {
  if (dir_.empty()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised suites have slashes in their names, which would point into folders that
    // mkdtemp doesn't create.
    for (char& ch : name)
      if (ch == '/') ch = '_';
    // A folder of its own each time: runs of the same test in other build trees may be going on.
    std::string pattern = (std::filesystem::temp_directory_path() / ("kestrane_render_" + name + "_XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ + "/sprites");
    engine().settings.contentDir = dir_;
  }
  return dir_;
}

std::ostream& operator<<(std::ostream& os, const Rgba8& c) {
  // Without the casts the bytes would print as characters.
  return os << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

std::ostream& operator<<(std::ostream& os, const RenderTest::Box& b) {
  return os << "[" << b.x0 << ", " << b.x1 << ") x [" << b.y0 << ", " << b.y1 << ")";
}

// gtest accepts only letters, digits and underscores here, and names must be unique within a
// suite: "camera moved" becomes "camera_moved".
std::string testName(const char* what) {
  std::string s = what;
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

}  // namespace kestrane::test
