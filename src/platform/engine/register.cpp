/*
 * Adds the camera and the concrete user-interface components to the shared type registry, without
 * their base UIElement.
 */
#include "platform/engine/register.h"

#include "platform/engine/camera.h"
#include "platform/engine/ui.h"

namespace kestrane {

void registerEngineTypes() {
  auto& r = TypeRegistry::instance();
  r.add<Camera>();
  r.add<Canvas>();
  r.add<Slider>();
  r.add<Text>();
  r.add<Button>();
  r.add<InputField>();
}

}  // namespace kestrane
