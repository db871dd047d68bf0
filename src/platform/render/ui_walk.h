#pragma once
// The user interface in drawing order: active canvases by sorting order (ties in creation
// order), and under each canvas its active, enabled elements depth first, parents before
// children, siblings in order. A canvas inside another canvas is drawn as its own canvas.
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui.h"

namespace kestrane {

// An element's rectangle in framebuffer pixels (y down).
struct ScreenRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool contains(Vector2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};
ScreenRect elementRect(const UIElement& e, int screenWidth, int screenHeight);

class UiWalk {
 public:
  // Gathers the frame's canvases; the list is reused from frame to frame.
  void gather();
  // The same, for a caller that meets the canvases on its own pass over the objects: clear,
  // add the first enabled canvas of each active object, then sort.
  void clear();
  void add(const Canvas* canvas) { found_.push_back(canvas); }
  void sort();
  template <class F>
  void forEach(F&& f) const {
    for (const Canvas* c : canvases_) visit(c->gameObject(), true, f);
  }

 private:
  template <class F>
  static void visit(const GameObject& o, bool root, F& f) {
    if (!o.activeInHierarchy() || !o.alive()) return;
    if (!root && o.GetComponent<Canvas>()) return;
    for (const auto& c : o.components())
      if (auto* e = dynamic_cast<UIElement*>(c.get()); e && e->alive() && e->enabled) f(*e);
    for (const GameObject* child : o.children()) visit(*child, false, f);
  }
  std::vector<const Canvas*> found_, canvases_;
  std::vector<std::pair<int, size_t>> order_;  // sorting order, creation index
};

}  // namespace kestrane
