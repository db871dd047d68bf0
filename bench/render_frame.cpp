// A full-screen frame of 1080 x 1920 with 500 overlapping 64 x 64 sprites and 20 lines, timed
// against clearing the same framebuffer in the same run. Rendering may take at most five clears
// and must not allocate once the sprites are loaded.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/render/line_renderer.h"
#include "platform/render/png_io.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

#include "alloc_counter.h"

namespace kestrane {
namespace {

constexpr int kWidth = 1080, kHeight = 1920, kSprites = 500, kLines = 20;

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
void buildScene(float spriteRotation) {
  engine().reset();
  engine().addSystem(&renderSystem());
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
  for (int i = 0; i < kSprites; ++i) {
    GameObject* o = engine().createObject("Ball");
    o->transform().setLocalPosition({engine().random.Range(-4.0f, 4.0f), engine().random.Range(-7.0f, 7.0f), 0});
    o->transform().setLocalEulerAngles({0, 0, spriteRotation * i});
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
  renderSystem().renderFrame();  // loads the sprite and sizes every buffer
}

void BM_ClearFrame(benchmark::State& state) {
  Framebuffer fb;
  fb.resize(kWidth, kHeight);
  const Rgba8 bg = toRgba8({0.19f, 0.3f, 0.47f, 1});
  for (auto _ : state) {
    fb.clear(bg);
    benchmark::DoNotOptimize(fb.data());
    benchmark::ClobberMemory();
  }
}

void renderLoop(benchmark::State& state, float rotation) {
  buildScene(rotation);
  const long long before = bench::allocations.load();
  for (auto _ : state) {
    renderSystem().renderFrame();
    benchmark::DoNotOptimize(renderSystem().frame().data());
    benchmark::ClobberMemory();
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
  engine().reset();
}

void BM_RenderFrame(benchmark::State& state) { renderLoop(state, 0); }
// Not held to the target: every sprite turned, so none is drawn texel for pixel.
void BM_RenderFrameRotated(benchmark::State& state) { renderLoop(state, 7.3f); }

BENCHMARK(BM_ClearFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderFrameRotated)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Keeps each benchmark's time per frame and its allocations for the verdict.
class Verdict : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      milliseconds[r.benchmark_name()] = r.GetAdjustedRealTime();
      auto it = r.counters.find("allocations_per_frame");
      if (it != r.counters.end()) allocations[r.benchmark_name()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> milliseconds, allocations;
};

}  // namespace
}  // namespace kestrane

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kestrane::Verdict verdict;
  benchmark::RunSpecifiedBenchmarks(&verdict);
  benchmark::Shutdown();
  auto& ms = verdict.milliseconds;
  if (!ms.count("BM_ClearFrame/min_time:1.000") || !ms.count("BM_RenderFrame/min_time:1.000")) return 0;
  const double clear = ms["BM_ClearFrame/min_time:1.000"], render = ms["BM_RenderFrame/min_time:1.000"];
  const double allocations = verdict.allocations["BM_RenderFrame/min_time:1.000"];
  const double ratio = render / clear;
  std::printf("clear %.3f ms, render %.3f ms: render / clear = %.2f (at most 5); allocations per frame %.2f (none allowed)\n",
              clear, render, ratio, allocations);
  return ratio <= 5.0 && allocations == 0 ? 0 : 1;
}
