#include "platform/render/register.h"

#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/png_io.h"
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
  // Content that names a sprite has it decoded while loading, so that a broken file is a load error.
  r.addResourceLoader("sprite", [](const std::string& contentDir, const std::string& name, std::string& error) {
    Image image;
    return readPng(contentDir + "/sprites/" + name + ".png", image, error);
  });
  engine().addSystem(&renderSystem());
}

}  // namespace kestrane
