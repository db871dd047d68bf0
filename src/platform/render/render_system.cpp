#include "platform/render/render_system.h"

#include <algorithm>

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

void RenderSystem::gatherRenderers(const Camera& camera, const CameraView& view) {
  TransparencySortMode mode = camera.transparencySortMode;
  if (mode == TransparencySortMode::Default)
    mode = camera.orthographic ? TransparencySortMode::Orthographic : TransparencySortMode::Perspective;
  items_.clear();
  for (GameObject* o : engine().objects()) {
    if (!o->activeInHierarchy() || !o->alive()) continue;
    for (const auto& c : o->components()) {
      const Renderer* r = dynamic_cast<const Renderer*>(c.get());
      if (!r || !r->alive() || !r->enabled) continue;
      const Vector3 at = r->bounds().center;
      float depth = 0;
      switch (mode) {
        case TransparencySortMode::Perspective: depth = view.distance(at); break;
        case TransparencySortMode::CustomAxis: depth = Vector3::Dot(at, camera.transparencySortAxis); break;
        default: depth = view.viewDepth(at); break;
      }
      items_.push_back({r, sortingLayerIndex(r->sortingLayerName), r->sortingOrder, depth, items_.size()});
    }
  }
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });
}

void RenderSystem::renderFrame() {
  const ProjectSettings& s = engine().settings;
  frame_.resize(s.screenWidth, s.screenHeight);
  const Camera* camera = Camera::main();
  frame_.clear(camera ? toRgba8(camera->backgroundColor) : Rgba8{0, 0, 0, 255});
  if (camera) {
    const CameraView view = CameraView::of(*camera, frame_.width(), frame_.height());
    lighting_.gather();
    gatherRenderers(*camera, view);
    RenderContext ctx{frame_, view, lighting_};
    for (const DrawItem& item : items_) item.renderer->render(ctx);
    items_.clear();  // no pointer outlives the frame
  }
  ui_.gather();
  paintUi(frame_, ui_, pointer_.pressedButton());
  if (debugDraw && camera) {
    overlay_.clear();
    for (const DebugOverlaySource& source : sources_) source(overlay_);
    overlay_.draw(frame_, CameraView::of(*camera, frame_.width(), frame_.height()));
  }
  frameNumber_ = engine().time.frameCount;
}

void RenderSystem::dispatchPointer() {
  ui_.gather();
  pointer_.update(ui_, engine().settings.screenWidth, engine().settings.screenHeight);
}

}  // namespace kestrane
