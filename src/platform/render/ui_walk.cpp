#include "platform/render/ui_walk.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace kestrane {

// An element's centre from the screen's centre: its anchored position is taken from the centre
// of the nearest ancestor that is a UI element itself, so that a panel moves with what is on it.
static Vector2 centreFromScreenCentre(const UIElement& e) {
  Vector2 centre = e.anchoredPosition;
  for (const GameObject* o = e.gameObject().parent(); o; o = o->parent())
    if (const auto* parent = o->GetComponent<UIElement>()) return centre + centreFromScreenCentre(*parent);
  return centre;
}

ScreenRect elementRect(const UIElement& e, int screenWidth, int screenHeight) {
  const Vector2 centre = centreFromScreenCentre(e);
  const float cx = screenWidth * 0.5f + centre.x;
  const float cy = screenHeight * 0.5f - centre.y;
  const float hw = std::fabs(e.size.x) * 0.5f, hh = std::fabs(e.size.y) * 0.5f;
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

void UiWalk::clear() {
  found_.clear();
  order_.clear();
  canvases_.clear();
}

void UiWalk::sort() {
  order_.clear();
  canvases_.clear();
  for (size_t i = 0; i < found_.size(); ++i) order_.push_back({found_[i]->sortingOrder, i});
  std::sort(order_.begin(), order_.end());
  for (const auto& entry : order_) canvases_.push_back(found_[entry.second]);
}

void UiWalk::gather() {
  clear();
  for (GameObject* o : engine().objects()) {
    if (!o->activeInHierarchy() || !o->alive()) continue;
    const Canvas* c = o->GetComponent<Canvas>();
    if (c && c->enabled) add(c);
  }
  sort();
}

}  // namespace kestrane
