/*
 * Slides a texture by setting its offset from the game clock on each update, on the renderer that
 * Start looked up.
 */
#include "game/effects/scrolling_uvs.h"

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace kestrane {

KESTRANE_DESCRIBE(ScrollingUVs, Component) {
  return b.doc("Scrolls the main texture of its object's renderer sideways with time.").base(Component::Type())
      .field("scrollSpeed", &ScrollingUVs::scrollSpeed, "Texture offset along x per second of game time.")
      .field("y", &ScrollingUVs::y, "Fixed texture offset along y.")
      .field("rend", &ScrollingUVs::rend, "Working state: the renderer on this object, found at Start.")
      .build();
}

void ScrollingUVs::Start() { rend = Ref<Renderer>(gameObject().GetComponent<Renderer>()); }

void ScrollingUVs::Update() {
  Renderer* r = rend.get();
  // Warns on the first update without a renderer, then stays quiet so the log is not filled every
  // frame.
  if (!r) {
    if (!warned_) engine().log.warning("Missing component: Renderer on: " + gameObject().name);
    warned_ = true;
    return;
  }
  // Computed from total time, not added up: at speed 0.5 the offset is 1.5 after 3 seconds.
  // Changing scrollSpeed midway therefore makes the texture jump.
  r->material.SetTextureOffset("_MainTex", {Time::time() * scrollSpeed, y});
}

}  // namespace kestrane
