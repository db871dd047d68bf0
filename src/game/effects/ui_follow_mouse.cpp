#include "game/effects/ui_follow_mouse.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace kestrane {

KESTRANE_DESCRIBE(uiFollowMouse, Component) {
  return b.doc("Keeps its object (and an interface element's place) at the pointer.").base(Component::Type()).build(); }

void uiFollowMouse::Update() {
  const ProjectSettings& s = engine().settings;
  const Vector2 centre{s.screenWidth * 0.5f, s.screenHeight * 0.5f};
  // Without a pointer (a headless run) the pointer counts as resting at the screen's centre.
  const Vector2 p = engine().input.pointerGiven() ? engine().input.pointer() : centre;
  transform().setPosition({p.x, p.y, 0});
  if (auto* element = gameObject().GetComponent<UIElement>()) element->anchoredPosition = p - centre;
}

}  // namespace kestrane
