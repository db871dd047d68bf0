/*
 * Keeps a line of text on its own canvas and, while shown, rewrites it on each update with the
 * pointer's screen and world position. Installing builds the objects and stores the readout in
 * `installed`; toggling flips its flag, which the next update applies to the canvas. A toggle
 * before installation does nothing.
 */
#include "app/pointer_readout.h"

#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/float_text.h"

namespace kestrane {

KESTRANE_DESCRIBE(PointerReadout, Component) { return b.base(Component::Type()).hidden().build(); }

namespace {

Ref<PointerReadout> installed;

// The world plane z = 0 seen through the main camera; none without a camera or along the plane.
bool worldPoint(Vector2 screen, Vector3& out) {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const Vector3 forward = cam->transform().rotation() * Vector3{0, 0, 1};
  if (std::fabs(forward.z) < 1e-6f) return false;
  // The depth along the view at which its axis meets z = 0: a camera at z = -10 with forward.z = 1
  // gives 10. The check above keeps the divisor away from zero.
  out = cam->ScreenToWorldPoint({screen.x, screen.y, -cam->transform().position().z / forward.z});
  return true;
}

}  // namespace

std::string pointerReadoutLine(Vector2 screen) {
  std::string line = "screen " + fixedFloatText(screen.x, 0) + ", " + fixedFloatText(screen.y, 0) + " px";
  Vector3 w;
  if (worldPoint(screen, w)) line += "   world " + fixedFloatText(w.x, 2) + ", " + fixedFloatText(w.y, 2);
  else line += "   world: no main camera";
  return line;
}

// The component sits on the root, not on the canvas, so hiding the canvas leaves the component's
// own object active to show it again.
void PointerReadout::Update() {
  GameObject* c = canvas.get();
  Text* t = text.get();
  if (!c || !t) return;
  c->SetActive(shown);
  if (shown) t->text = pointerReadoutLine(engine().input.pointer());
}

// Each call builds a fresh, hidden readout and points `installed` at it, as is needed again after
// a hot reload.
void installPointerReadout() {
  Engine& e = engine();
  const float w = static_cast<float>(e.settings.screenWidth), h = static_cast<float>(e.settings.screenHeight);
  GameObject* root = e.createObject("Pointer Readout");
  Application::DontDestroyOnLoad(root);
  GameObject* canvas = e.createObject("Canvas", root);
  canvas->AddComponent<Canvas>()->sortingOrder = 999;
  Text* t = e.createObject("Line", canvas)->AddComponent<Text>();
  t->size = {w - 20, 30};
  t->anchoredPosition = {0, -h * 0.5f + 20};
  t->fontSize = 18;
  t->color = {1, 1, 0.6f, 1};
  t->alignment = TextAnchor::MiddleLeft;
  t->font = TextFont::Sans;
  canvas->SetActive(false);
  auto* readout = root->AddComponent<PointerReadout>();
  readout->canvas = Ref<GameObject>(canvas);
  readout->text = Ref<Text>(t);
  installed = Ref<PointerReadout>(readout);
}

void togglePointerReadout() {
  if (PointerReadout* r = installed.get()) {
    r->shown = !r->shown;
    if (r->shown) engine().log.info("pointer: " + pointerReadoutLine(engine().input.pointer()));
  }
}

}  // namespace kestrane
