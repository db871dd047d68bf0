#pragma once
// A sprite drawn on its object: centred, the size of its image at 100 pixels per unit (plain
// shapes are 1 x 1 unit), rotated and scaled with the object, tinted by `color`.
#include "platform/engine/references.h"
#include "platform/render/renderer.h"

namespace kestrane {

class SpriteRenderer : public Renderer {
  KESTRANE_TYPE(SpriteRenderer)
 public:
  SpriteRef sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  // Shows another sprite of the content, by name; a name the content has no sprite for warns
  // (once, as every missing sprite does) and keeps the sprite shown.
  void SetSprite(const std::string& name);

  Bounds bounds() const override;
  void prepare() const override { sprite_.get(sprite.name); }
  void render(RenderContext& ctx) const override;

 private:
  SpriteHandle sprite_;
};

}  // namespace kestrane
