#pragma once
// Renderers draw their object into the frame, in order of sorting layer, order in layer and
// distance from the camera. A plain Renderer draws a 1 x 1 unit quad, centred on its object,
// covered with its material's texture; SpriteRenderer and LineRenderer build on it.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/references.h"
#include "platform/render/bounds.h"
#include "platform/render/render_context.h"
#include "platform/render/sprite_library.h"

namespace kestrane {

// The renderer's own material instance. "_MainTex" names the main texture: its offset and
// scale move and repeat the texture over what the renderer draws.
struct Material {
  SpriteRef mainTexture;  // none: plain white
  Color color = Color::white();
  Vector2 mainTextureOffset{0, 0};
  Vector2 mainTextureScale{1, 1};
  bool lit = false;  // lights tint it; unlit materials keep their own colours

  void SetTextureOffset(const std::string& property, Vector2 offset);
  Vector2 GetTextureOffset(const std::string& property) const;
  void SetTextureScale(const std::string& property, Vector2 scale);
  Vector2 GetTextureScale(const std::string& property) const;
  bool tiled() const { return mainTextureOffset != Vector2{0, 0} || mainTextureScale != Vector2{1, 1}; }
};
KESTRANE_DECLARE_CODEC(Material);

class Renderer : public Component {
  KESTRANE_TYPE(Renderer)
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  Material material;

  // World-space box around what it draws.
  virtual Bounds bounds() const;
  // The point whose distance from the camera sorts it among renderers of equal order.
  virtual Vector3 sortPoint() const;
  // Looks up what it draws (sprites) on the main thread, before any render of the frame.
  virtual void prepare() const;
  // Adds what it draws to the context's list. Renderers of one frame may be rendered on
  // several threads at once: render only reads, except for the renderer's own scratch space.
  virtual void render(RenderContext& ctx) const;

 protected:
  // The material's colour, times the light at the renderer when the material is lit.
  Color shade(const RenderContext& ctx, Color base) const;

 private:
  SpriteHandle texture_;
};

// The plane of a width x height rectangle centred on the object, with the material's texture
// offset and scale (each in texture widths) applied; negative scales mirror.
LocalPlane tiledPlane(float width, float height, const Texture& texture, Vector2 scale, Vector2 offset);
// The world box around a width x height rectangle centred on the object.
Bounds rectangleBounds(const Transform& t, float width, float height);

}  // namespace kestrane
