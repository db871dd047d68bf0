#include "platform/render/render_system.h"

#include <algorithm>
#include <thread>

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
        if (!camera || !r->enabled) continue;
        const Vector3 at = r->sortPoint();
        float depth = 0;
        switch (mode) {
          case TransparencySortMode::Perspective: depth = view.distance(at); break;
          case TransparencySortMode::CustomAxis: depth = Vector3::Dot(at, camera->transparencySortAxis); break;
          default: depth = view.viewDepth(at); break;
        }
        r->prepare();
        items_.push_back({r, sortingLayerIndex(r->sortingLayerName), r->sortingOrder, depth, items_.size()});
      } else if (t.isA(light)) {
        lighting_.add(static_cast<const Light&>(*c));
      } else if (t.isA(canvas) && !canvasSeen) {
        canvasSeen = true;
        const auto* cv = static_cast<const Canvas*>(c.get());
        if (cv->enabled) ui_.add(cv);
      }
    }
  }
  ui_.sort();
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });
}

int RenderSystem::defaultDrawThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 8u)) - 1;
}

void RenderSystem::emitChunk(int chunk) {
  DrawList& list = lists_[static_cast<size_t>(chunk)];
  list.clear();
  RenderContext ctx{list, *view_, lighting_};
  const size_t begin = static_cast<size_t>(chunk) * kChunk, end = std::min(begin + kChunk, items_.size());
  for (size_t i = begin; i < end; ++i) items_[i].renderer->render(ctx);
}

// One band of rows: the background, then every command that reaches into the band.
void RenderSystem::drawBand(int band) {
  const int begin = band * kBandRows, end = std::min(begin + kBandRows, frame_.height());
  frame_.clearRows(background_, begin, end);
  const RasterTarget target(frame_, begin, end);
  for (int i = 0; i < listsUsed_; ++i) lists_[static_cast<size_t>(i)].execute(target);
}

void RenderSystem::frameTask(void* self, int task) {
  auto* rs = static_cast<RenderSystem*>(self);
  if (task < rs->listsUsed_) {
    rs->emitChunk(task);
    rs->listsDone_.fetch_add(1, std::memory_order_release);
    return;
  }
  // Tasks are handed out in order, so every chunk is taken before any band; the chunks still
  // being made are short.
  while (rs->listsDone_.load(std::memory_order_acquire) < rs->listsUsed_) std::this_thread::yield();
  rs->drawBand(task - rs->listsUsed_);
}

void RenderSystem::renderFrame() {
  const ProjectSettings& s = engine().settings;
  frame_.resize(s.screenWidth, s.screenHeight);
  const Camera* camera = Camera::main();
  background_ = camera ? toRgba8(camera->backgroundColor) : Rgba8{0, 0, 0, 255};
  pool_.prepare();  // the helpers wake while the list is made
  const CameraView view = camera ? CameraView::of(*camera, frame_.width(), frame_.height()) : CameraView{};
  collect(camera, view);
  listsUsed_ = static_cast<int>((items_.size() + kChunk - 1) / kChunk);
  if (lists_.size() < static_cast<size_t>(listsUsed_)) lists_.resize(static_cast<size_t>(listsUsed_));
  view_ = &view;
  listsDone_.store(0);
  pool_.run(listsUsed_ + (frame_.height() + kBandRows - 1) / kBandRows, &RenderSystem::frameTask, this);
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

void RenderSystem::dispatchPointer() {
  ui_.gather();
  pointer_.update(ui_, engine().settings.screenWidth, engine().settings.screenHeight);
  ui_.clear();
}

}  // namespace kestrane
