// Two figures of drawing, each timed side by side in one run, the two sides alternating in short
// rounds (the ratio is the median of the rounds'):
// - a full-screen frame of 1080 x 1920 with 500 overlapping 64 x 64 sprites and 20 lines, drawn
//   by the main thread alone, against clearing the same framebuffer;
// - the shipped Lab, drawn with helper threads (as many as machines of 2, 4 and 8 cores get)
//   against drawn by the main thread alone.
// Also prints the sprite frame with this machine's helpers, with every sprite turned, and the
// heap allocations per frame once everything is loaded (none are allowed). A third figure is
// the sprite frame with every sprite turned against the same frame upright, one thread, the
// two alternating in one scene; with KESTRANE_BENCH_STRICT=1 the bench exits non-zero when it
// is over kTurnedTarget (bench_env.h).
#include <algorithm>
#include <chrono>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/content_session.h"
#include "app/register_all.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/render/line_renderer.h"
#include "platform/render/png_io.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

#include "alloc_counter.h"
#include "bench_env.h"

namespace kestrane {
namespace {

constexpr int kWidth = 1080, kHeight = 1920, kSprites = 500, kLines = 20;
constexpr float kTurn = 7.3f;          // degrees more for each sprite, when turned
constexpr double kTurnedTarget = 3.0;  // turned / upright, one thread

// A shaded ball with a soft edge, 64 x 64 texels.
void writeBall(const std::string& path) {
  std::vector<uint8_t> rgba(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = x + 0.5f - 32, dy = y + 0.5f - 32, d = std::sqrt(dx * dx + dy * dy);
      const float cover = std::clamp(32 - d, 0.0f, 1.0f);
      const float light = std::clamp(1.0f - (dx + dy + 46) / 128, 0.3f, 1.0f);
      uint8_t* p = &rgba[(y * 64 + x) * 4];
      p[0] = static_cast<uint8_t>(255 * light);
      p[1] = static_cast<uint8_t>(200 * light);
      p[2] = static_cast<uint8_t>(90 * light);
      p[3] = static_cast<uint8_t>(255 * cover);
    }
  std::string error;
  if (!writePng(path, rgba.data(), 64, 64, 4, error)) std::fprintf(stderr, "%s\n", error.c_str());
}

// The scene: an orthographic camera at 100 pixels per unit (sprites are texel-exact), sprites
// spread over the middle of the screen so that they overlap, half of them tinted, and lines.
// Returns the sprites' objects.
std::vector<GameObject*> buildScene() {
  engine().reset();
  const std::string dir = (std::filesystem::temp_directory_path() / "kestrane_bench_render").string();
  std::filesystem::create_directories(dir + "/sprites");
  writeBall(dir + "/sprites/ball.png");
  engine().settings.contentDir = dir;
  engine().settings.screenWidth = kWidth;
  engine().settings.screenHeight = kHeight;
  GameObject* cam = engine().createObject("Camera");
  cam->tag = "MainCamera";
  cam->transform().setLocalPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = kHeight / 200.0f;
  engine().random.setSeed(7);
  std::vector<GameObject*> balls;
  for (int i = 0; i < kSprites; ++i) {
    GameObject* o = engine().createObject("Ball");
    balls.push_back(o);
    o->transform().setLocalPosition({engine().random.Range(-4.0f, 4.0f), engine().random.Range(-7.0f, 7.0f), 0});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite.name = "ball";
    s->sortingOrder = i % 7;
    if (i % 2) s->color = {engine().random.Range(0.3f, 1.0f), engine().random.Range(0.3f, 1.0f), 1, 1};
  }
  for (int i = 0; i < kLines; ++i) {
    auto* l = engine().createObject("Line")->AddComponent<LineRenderer>();
    l->setPositionCount(8);
    for (int k = 0; k < 8; ++k)
      l->SetPosition(k, {-5.0f + k * 1.4f, -9.0f + i * 0.9f + (k % 2) * 0.5f, 0});
    l->startWidth = 0.04f;
    l->endWidth = 0.12f;
    l->startColor = {1, 1, 1, 1};
    l->endColor = {0.2f, 0.8f, 1, 1};
    l->sortingOrder = 3;
  }
  return balls;
}

// Sprite i turned by rotation * i degrees.
void turn(const std::vector<GameObject*>& balls, float rotation) {
  for (size_t i = 0; i < balls.size(); ++i) balls[i]->transform().setLocalEulerAngles({0, 0, rotation * i});
}

constexpr int kRounds = 31;

using Clock = std::chrono::steady_clock;

template <class F>
double secondsPerFrame(int frames, F&& frame) {
  auto t0 = Clock::now();
  for (int f = 0; f < frames; ++f) frame();
  return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
}

struct Sides {
  std::vector<double> ratios, first, second;  // sorted after measure
  long long allocations = 0;                  // over both sides' frames
  int frames = 0;
  double median(const std::vector<double>& v) const { return v[v.size() / 2]; }
};

// Alternates `a` and `b` in rounds of `frames` frames each, after one unmeasured round of both;
// before each side's frames, untimed, `beforeA` or `beforeB` sets the scene up for it.
template <class A, class B, class BeforeA, class BeforeB>
Sides alternate(int frames, A&& a, B&& b, BeforeA&& beforeA, BeforeB&& beforeB) {
  beforeA();
  secondsPerFrame(frames, a);
  beforeB();
  secondsPerFrame(frames, b);
  Sides s;
  for (auto* v : {&s.ratios, &s.first, &s.second}) v->reserve(kRounds);  // not counted as the frames'
  const long long before = bench::allocations.load();
  for (int r = 0; r < kRounds; ++r) {
    beforeA();
    const double ta = secondsPerFrame(frames, a);
    beforeB();
    const double tb = secondsPerFrame(frames, b);
    s.first.push_back(ta);
    s.second.push_back(tb);
    s.ratios.push_back(ta / tb);
  }
  s.allocations = bench::allocations.load() - before;
  s.frames = 2 * kRounds * frames;
  for (auto* v : {&s.ratios, &s.first, &s.second}) std::sort(v->begin(), v->end());
  return s;
}

template <class A, class B>
Sides alternate(int frames, A&& a, B&& b) {
  return alternate(frames, a, b, [] {}, [] {});
}

void printRatio(const char* what, const Sides& s) {
  std::printf("ratio: %s: %.2f (median of %d rounds, range %.2f-%.2f)\n", what, s.median(s.ratios), kRounds,
              s.ratios.front(), s.ratios.back());
}

// The same with the figure's target, which `targets` holds it to.
void printRatio(const char* what, const Sides& s, double target, bench::Targets& targets) {
  std::printf("ratio: %s: %.2f (median of %d rounds, range %.2f-%.2f; target <= %.1f)\n", what, s.median(s.ratios),
              kRounds, s.ratios.front(), s.ratios.back(), target);
  targets.check(what, s.median(s.ratios), target);
}

// The turned sprites' figure goes to `targets`.
void spriteFrames(bench::Targets& targets) {
  Framebuffer fb;
  fb.resize(kWidth, kHeight);
  const Rgba8 bg = toRgba8({0.19f, 0.3f, 0.47f, 1});
  auto clear = [&] {
    fb.clear(bg);
    asm volatile("" : : "r"(fb.data()) : "memory");
  };
  RenderSystem alone, helped;
  alone.setDrawThreads(0);
  const std::vector<GameObject*> balls = buildScene();
  for (float rotation : {0.0f, kTurn}) {
    turn(balls, rotation);
    const char* kind = rotation == 0 ? "upright" : "turned";
    const Sides one = alternate(10, [&] { alone.renderFrame(); }, clear);
    std::printf("%d %s sprites and %d lines at %d x %d: one thread %.3f ms, clear %.3f ms, allocations per frame %.2f\n",
                kSprites, kind, kLines, kWidth, kHeight, one.median(one.first) * 1e3, one.median(one.second) * 1e3,
                static_cast<double>(one.allocations) / one.frames);
    const Sides many = alternate(10, [&] { helped.renderFrame(); }, clear);
    std::printf("  with %d helper threads %.3f ms (%.2f clears), allocations per frame %.2f\n", helped.drawThreads(),
                many.median(many.first) * 1e3, many.median(many.ratios),
                static_cast<double>(many.allocations) / many.frames);
    // Only the upright sprites are drawn texel for pixel; the turned ones are shown for scale.
    if (rotation == 0) printRatio("render 500 sprites, one thread / clear, one thread", one);
    std::fflush(stdout);
  }
  const Sides turned = alternate(
      10, [&] { alone.renderFrame(); }, [&] { alone.renderFrame(); }, [&] { turn(balls, kTurn); },
      [&] { turn(balls, 0); });
  std::printf("%d sprites, one thread: turned %.3f ms, upright %.3f ms, allocations per frame %.2f (target <= %.1f)\n",
              kSprites, turned.median(turned.first) * 1e3, turned.median(turned.second) * 1e3,
              static_cast<double>(turned.allocations) / turned.frames, kTurnedTarget);
  printRatio("turned sprites / upright sprites, one thread", turned, kTurnedTarget, targets);
  std::fflush(stdout);
  engine().reset();
}

void level1Frames() {
  registerAllTypes();
  ContentSession session(KESTRANE_CONTENT_DIR);
  session.startEngine();
  engine().scenes.LoadScene("Lab");
  for (int i = 0; i < 60; ++i) engine().step();  // the ball under way
  RenderSystem alone;
  alone.setDrawThreads(0);
  const int helpers[] = {1, 3, 7};
  for (int n : helpers) {
    RenderSystem helped;
    helped.setDrawThreads(n);
    const Sides s = alternate(20, [&] { helped.renderFrame(); }, [&] { alone.renderFrame(); });
    std::printf("Lab at %d x %d: with %d helper threads %.3f ms, alone %.3f ms, allocations per frame %.2f\n",
                engine().settings.screenWidth, engine().settings.screenHeight, n, s.median(s.first) * 1e3,
                s.median(s.second) * 1e3, static_cast<double>(s.allocations) / s.frames);
    const std::string what = "Lab frame with " + std::to_string(n) + " helper threads / without";
    printRatio(what.c_str(), s);
    std::fflush(stdout);
  }
  engine().reset();
}

}  // namespace
}  // namespace kestrane

int main() {
  bench::Targets targets;
  kestrane::spriteFrames(targets);
  kestrane::level1Frames();
  return targets.exitCode();
}
