#include "game/shell/application_set.h"

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(ApplicationSet, Component) {
  return b.doc("Caps the frame rate at 30 and sets the main camera's transparency sort mode when created.").base(Component::Type()).field("transparencySortMode", &ApplicationSet::transparencySortMode, "How the main camera sorts overlapping transparent sprites; set on creation and again at Start.").build();
}

void ApplicationSet::Awake() {
  engine().application.targetFrameRate = kTargetFrameRate;
  applySortMode();
}

void ApplicationSet::Start() { applySortMode(); }

// The game expects a main camera here; without one there is nothing to set.
void ApplicationSet::applySortMode() {
  if (Camera* cam = Camera::main()) cam->transparencySortMode = transparencySortMode;
}

}  // namespace kestrane
