/*
 * Hands the type registry the component types that draw or light a scene, then adds the shared
 * render system to the engine's systems.
 */
#include "platform/render/register.h"

#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace kestrane {

void registerRenderTypes() {
  auto& r = TypeRegistry::instance();
  r.add<Renderer>();
  r.add<SpriteRenderer>();
  r.add<LineRenderer>();
  r.add<Light>();
  engine().addSystem(&renderSystem());
}

}  // namespace kestrane
