#include "platform/render/render_system.h"

#include <algorithm>
#include <thread>

#include "platform/engine/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/ui_painter.h"

namespace kestrane {

RenderSystem& renderSystem() {
  static RenderSystem system;
  return system;
}

void RenderSystem::clear() {
  frameNumber_ = -1;
  items_.clear();
  list_.clear();
  pointer_.reset();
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

// One band of rows: the background, then every command that reaches into the band.
void RenderSystem::drawBand(void* self, int band) {
  auto* rs = static_cast<RenderSystem*>(self);
  const int begin = band * kBandRows, end = std::min(begin + kBandRows, rs->frame_.height());
  rs->frame_.clearRows(rs->background_, begin, end);
  rs->list_.execute(RasterTarget(rs->frame_, begin, end));
}

void RenderSystem::renderFrame() {
  const ProjectSettings& s = engine().settings;
  frame_.resize(s.screenWidth, s.screenHeight);
  const Camera* camera = Camera::main();
  background_ = camera ? toRgba8(camera->backgroundColor) : Rgba8{0, 0, 0, 255};
  pool_.prepare();  // the helpers wake while the list is made
  list_.clear();
  const CameraView view = camera ? CameraView::of(*camera, frame_.width(), frame_.height()) : CameraView{};
  collect(camera, view);
  RenderContext ctx{list_, view, lighting_};
  for (const DrawItem& item : items_) item.renderer->render(ctx);
  items_.clear();  // no pointer outlives the frame
  pool_.run((frame_.height() + kBandRows - 1) / kBandRows, &RenderSystem::drawBand, this);
  list_.clear();
  paintUi(frame_, ui_, pointer_.pressedButton());
  if (debugDraw && camera) {
    overlay_.clear();
    for (const DebugOverlaySource& source : sources_) source(overlay_);
    overlay_.draw(frame_, view);
  }
  frameNumber_ = engine().time.frameCount;
}

void RenderSystem::dispatchPointer() {
  ui_.gather();
  pointer_.update(ui_, engine().settings.screenWidth, engine().settings.screenHeight);
}

}  // namespace kestrane
