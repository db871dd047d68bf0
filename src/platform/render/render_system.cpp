/*
 * Turns the scene into a picture in two stages: sorted renderers are recorded in chunks into draw
 * lists, then bands of rows replay those lists into the frame. renderFrame drives it: it collects,
 * plans the bands from costs measured earlier, draws alone or through the pool, then paints
 * overlay, interface and notice itself. Items, lighting and view are filled before the tasks start
 * and only read by them, while each task writes its own list or rows and its own cost slots.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "platform/engine/camera.h"
#include "platform/render/notice_painter.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/ui_painter.h"

namespace kestrane {

RenderSystem& renderSystem() {
  static RenderSystem system;
  return system;
}

void RenderSystem::draw() {
  if (drawEveryFrame) renderFrame();
  else due_ = true;
}

// A negative frame number means nothing was drawn since the start or the last clear(), so a first
// read draws even when no drawing phase has passed. renderFrame resets due_, so later reads reuse
// the picture.
const Framebuffer& RenderSystem::currentFrame() {
  if (due_ || frameNumber_ < 0) renderFrame();
  return frame_;
}

void RenderSystem::clear() {
  frameNumber_ = -1;
  due_ = false;
  items_.clear();
  for (DrawList& l : lists_) l.clear();
  pointer_.reset();
  pointerEachFrame = false;
  notice.clear();
  overlay_.clear();
  sprites().clear();
}

// An exact match returns at once; otherwise the result is the place of the last "Default" entry,
// or 0 without one. With layers Back, Default, Front, the name Front gives 2 and an unknown name
// gives 1.
int RenderSystem::sortingLayerIndex(const std::string& name) {
  const auto& layers = engine().settings.sortingLayers;
  int fallback = 0;
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i] == name) return static_cast<int>(i);
    if (layers[i] == "Default") fallback = static_cast<int>(i);
  }
  return fallback;
}

void RenderSystem::collect(const Camera* camera, const CameraView& view) {
  TransparencySortMode mode = camera ? camera->transparencySortMode : TransparencySortMode::Default;
  if (mode == TransparencySortMode::Default && camera)
    mode = camera->orthographic ? TransparencySortMode::Orthographic : TransparencySortMode::Perspective;
  items_.clear();
  lighting_.clear();
  ui_.clear();
  const TypeInfo& renderer = Renderer::Type();
  const TypeInfo& light = Light::Type();
  const TypeInfo& canvas = Canvas::Type();
  for (GameObject* o : engine().objects()) {
    if (!o->activeInHierarchy() || !o->alive()) continue;
    bool canvasSeen = false;
    for (const auto& c : o->components()) {
      if (!c->alive()) continue;
      const TypeInfo& t = c->type();
      if (t.isA(renderer)) {
        const auto* r = static_cast<const Renderer*>(c.get());
        // Without a camera no renderer is collected, but lights and canvases still are, so the
        // interface is painted over a plain black background.
        if (!camera || !r->enabled) continue;
        const Vector3 at = r->sortPoint();
        float depth = 0;
        switch (mode) {
          case TransparencySortMode::Perspective: depth = view.distance(at); break;
          case TransparencySortMode::CustomAxis: depth = Vector3::Dot(at, camera->transparencySortAxis); break;
          default: depth = view.viewDepth(at); break;
        }
        // Runs here, on the thread that collects, before any chunk is handed out; render() may
        // later run on a helper.
        r->prepare();
        items_.push_back({r, sortingLayerIndex(r->sortingLayerName), r->sortingOrder, depth, items_.size()});
      } else if (t.isA(light)) {
        lighting_.add(static_cast<const Light&>(*c));
      } else if (t.isA(canvas) && !canvasSeen) {
        // Set before `enabled` is looked at, so an object's first live canvas is the only one
        // considered, even when it is disabled.
        canvasSeen = true;
        const auto* cv = static_cast<const Canvas*>(c.get());
        if (cv->enabled) ui_.add(cv);
      }
    }
  }
  ui_.sort();
  // std::sort does not keep equal items in place, so the sequence number settles ties and the
  // order stays the same from frame to frame. Within one layer and order, depth 9 is drawn before
  // depth 4.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });
}

// The processors this process may run on (fewer than the machine's when it is pinned to some).
static int processorsToDrawOn() {
  // Worked out once and kept, so a later change of the process's affinity is not noticed.
  static const int n = [] {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
#endif
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
  }();
  return n;
}

int RenderSystem::defaultDrawThreads() {
#ifdef __EMSCRIPTEN__
  return 0;  // the browser build has one thread: the page's
#endif
  // The count may be reported as 0, hence the lower clamp. One is taken off for the main thread,
  // which draws too: 4 cores give 3 helpers, 16 give 7, and 0 or 1 give none.
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 8u)) - 1;
}

namespace {

using Clock = std::chrono::steady_clock;

int64_t nanosecondsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t).count();
}

// Bands a drawing thread gets on average, so that one slow band does not hold the frame up.
constexpr int kBandsPerThread = 3;

}  // namespace

void RenderSystem::emitChunk(int chunk) {
  const auto t0 = Clock::now();
  DrawList& list = lists_[static_cast<size_t>(chunk)];
  list.clear(frame_.height());
  RenderContext ctx{list, *view_, lighting_};
  // The last chunk may be short: with 150 items, chunk 2 covers items 128 to 149.
  const size_t begin = static_cast<size_t>(chunk) * kChunk, end = std::min(begin + kChunk, items_.size());
  for (size_t i = begin; i < end; ++i) items_[i].renderer->render(ctx);
  chunkCost_[static_cast<size_t>(chunk)] = nanosecondsSince(t0);
}

// Each block of rows: the background, then every command that reaches into it, fetching the
// band's next block meanwhile.
void RenderSystem::drawBlocks(int first, int end) {
  Lookahead ahead;
  for (int block = first; block < end; ++block) {
    const auto t0 = Clock::now();
    const int begin = block * kBandRows, last = std::min(begin + kBandRows, frame_.height());
    frame_.clearRows(background_, begin, last);
    RasterTarget target(frame_, begin, last);
    const size_t nextRows = static_cast<size_t>(std::min(last + kBandRows, frame_.height()) - last);
    // The last block of a band gets an empty lookahead, since the rows after it belong to another
    // band or lie past the frame's end.
    ahead = block + 1 < end ? Lookahead{frame_.row(last), frame_.row(last) + frame_.stride() * nextRows} : Lookahead{};
    target.ahead = &ahead;
    for (int i = 0; i < listsUsed_; ++i) lists_[static_cast<size_t>(i)].execute(target);
    blockCost_[static_cast<size_t>(block)] = nanosecondsSince(t0);
  }
}

// Task numbers run through the lists first, then the bands: with 3 lists and 5 bands, tasks 0 to 2
// emit chunks and tasks 3 to 7 draw bands 0 to 4.
void RenderSystem::frameTask(void* self, int task) {
  auto* rs = static_cast<RenderSystem*>(self);
  if (task < rs->listsUsed_) {
    rs->emitChunk(task);
    // The release pairs with the acquire load below, so a thread that sees the full count also
    // sees the finished contents of every list.
    rs->listsDone_.fetch_add(1, std::memory_order_release);
    return;
  }
  // Tasks are handed out in order, so every chunk is taken before any band; the chunks still
  // being made are short.
  while (rs->listsDone_.load(std::memory_order_acquire) < rs->listsUsed_) std::this_thread::yield();
  const Band& b = rs->bands_[static_cast<size_t>(task - rs->listsUsed_)];
  rs->drawBlocks(b.first, b.end);
}

int RenderSystem::planBands() {
  int64_t total = 0;
  for (int64_t c : blockCost_) total += c;
  for (int i = 0; i < listsUsed_; ++i) total += chunkCost_[static_cast<size_t>(i)];
  // More drawing threads than processors would only take turns.
  const int64_t most = shareWorthAThread > 0 ? std::min(pool_.helpers() + 1, processorsToDrawOn()) : pool_.helpers() + 1;
  // With 3000000 ns of work and a share of 250000, 12 threads would be worth calling, cut to
  // `most`. Costs that are all still 0 give 0 threads, so the main thread draws alone.
  const int64_t threads = shareWorthAThread > 0 ? std::min(total / shareWorthAThread, most) : most;
  bands_.clear();
  if (threads <= 1) return 0;
  const int64_t target = total / (threads * kBandsPerThread);  // 0: a band for every block
  const int blocks = static_cast<int>(blockCost_.size());
  int64_t sum = 0;
  for (int first = 0, b = 0; b < blocks; ++b) {
    sum += blockCost_[static_cast<size_t>(b)];
    // A band closes with the block that brings it up to the target: at 250000, blocks of 100000
    // each go in threes. The last block closes whatever is left, so no row is missed.
    if (sum >= target || b + 1 == blocks) {
      bands_.push_back({first, b + 1});
      first = b + 1;
      sum = 0;
    }
  }
  return static_cast<int>(threads - 1);
}

void RenderSystem::renderFrame() {
  const ProjectSettings& s = engine().settings;
  frame_.resize(s.screenWidth, s.screenHeight);
  const Camera* camera = Camera::main();
  background_ = camera ? toRgba8(camera->backgroundColor) : Rgba8{0, 0, 0, 255};
  const CameraView view = camera ? CameraView::of(*camera, frame_.width(), frame_.height()) : CameraView{};
  collect(camera, view);
  // Rounds up: 130 items need 3 chunks.
  listsUsed_ = static_cast<int>((items_.size() + kChunk - 1) / kChunk);
  if (lists_.size() < static_cast<size_t>(listsUsed_)) {
    lists_.resize(static_cast<size_t>(listsUsed_));
    chunkCost_.resize(lists_.size(), 0);
  }
  const size_t blocks = static_cast<size_t>((frame_.height() + kBandRows - 1) / kBandRows);
  if (blockCost_.size() != blocks) {
    blockCost_.assign(blocks, 0);  // unknown: the first frame of a size is drawn alone
    bands_.reserve(blocks);
  }
  view_ = &view;
  // Must be reset before the pool runs; a count left from the previous frame would let bands start
  // on unfinished lists.
  listsDone_.store(0);
  helpersCalled_ = planBands();
  if (helpersCalled_ > 0) {
    pool_.run(listsUsed_ + static_cast<int>(bands_.size()), &RenderSystem::frameTask, this, helpersCalled_);
  } else {
    // The same work in the same order on this thread. It still records the costs, which is how a
    // later frame can find that helpers are worth calling.
    for (int i = 0; i < listsUsed_; ++i) emitChunk(i);
    drawBlocks(0, static_cast<int>(blocks));
  }
  // No pointer into the scene outlives the frame.
  view_ = nullptr;
  items_.clear();
  for (int i = 0; i < listsUsed_; ++i) lists_[static_cast<size_t>(i)].clear();
  listsUsed_ = 0;
  // What the physics sees goes over the scene but under the user interface, which stays readable.
  if (debugDraw && camera) {
    overlay_.clear();
    for (const DebugOverlaySource& source : sources_) source(overlay_);
    overlay_.draw(frame_, view);
  }
  paintUi(frame_, ui_, pointer_.pressedButton());
  ui_.clear();
  paintNotice(frame_, notice);
  frameNumber_ = engine().time.frameCount;
  due_ = false;
}

// Drawing empties the shared walk when it finishes, so the canvases are gathered afresh here and
// dropped again afterwards. The size comes from the project settings, as in renderFrame, so this
// does not depend on a frame having been drawn.
void RenderSystem::dispatchPointer() {
  ui_.gather();
  pointer_.update(ui_, engine().settings.screenWidth, engine().settings.screenHeight);
  ui_.clear();
}

}  // namespace kestrane
