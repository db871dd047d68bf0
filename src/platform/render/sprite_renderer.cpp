/*
 * Draws a named sprite at its own world size, tinted by this colour times the material's. Both
 * bounds and render ask one handle for the current name, so a name stored by SetSprite counts from
 * their next call. render lays out the plane itself, or leaves it to tiledPlane when the material
 * moves or repeats the texture.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/engine/game_object.h"
#include "platform/render/sprite_library.h"

namespace kestrane {

KESTRANE_DESCRIBE(SpriteRenderer, Component) {
  return b.doc("Draws a sprite with a colour tint, flips and sorting.").base(Renderer::Type())
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .method("SetSprite", &SpriteRenderer::SetSprite)
      .role("tint", &SpriteRenderer::color)
      .role("sprite", &SpriteRenderer::sprite)
      .build();
}

void SpriteRenderer::SetSprite(const std::string& name) {
  // An empty name skips the lookup and is stored.
  if (!name.empty() && !sprites().find(name)) return;
  sprite.name = name;
}

Bounds SpriteRenderer::bounds() const {
  const Sprite* s = sprite_.get(sprite.name);
  if (!s) return {transform().position(), {}};
  return rectangleBounds(transform(), s->worldWidth(), s->worldHeight());
}

void SpriteRenderer::render(RenderContext& ctx) const {
  const Sprite* s = sprite_.get(sprite.name);
  if (!s) return;
  const Texture& tex = s->texture;
  const float w = s->worldWidth(), h = s->worldHeight();
  LocalPlane plane;
  if (material.tiled()) {
    // A flip becomes the sign of the scale, so flipX with a scale.x of -1 cancels out.
    const Vector2 scale{material.mainTextureScale.x * (flipX ? -1.0f : 1.0f),
                        material.mainTextureScale.y * (flipY ? -1.0f : 1.0f)};
    plane = tiledPlane(w, h, tex, scale, material.mainTextureOffset);
  } else {
    // Texel (0, 0) is the image's top left corner; a flip starts from the other side.
    const float perTexel = 1 / s->pixelsPerUnit;
    // An image 200 texels wide at 100 per unit runs from x = -1 to 1 in steps of 0.01, or from 1
    // to -1 when flipped.
    plane.origin = {flipX ? w * 0.5f : -w * 0.5f, flipY ? -h * 0.5f : h * 0.5f, 0};
    plane.perTexelU = {flipX ? -perTexel : perTexel, 0, 0};
    plane.perTexelV = {0, flipY ? perTexel : -perTexel, 0};
    plane.extentU = static_cast<float>(tex.width());
    plane.extentV = static_cast<float>(tex.height());
  }
  drawPlane(ctx, transform(), tex, plane, shade(ctx, color));
}

}  // namespace kestrane
