/*
 * Turns a material and a transform into a textured plane, and reads and writes materials as JSON.
 * Drawing takes two steps: prepare resolves the texture name into the sprite handle, then render
 * takes the sprite from that handle, lays it out with tiledPlane, colours it with shade and passes
 * it to drawPlane. Both steps get the name from textureName, so they ask the shared handle for the
 * same sprite. tiledPlane and rectangleBounds take a size, so they also serve renderers that are
 * not 1 x 1.
 */
#include "platform/render/renderer.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/sprite_library.h"

namespace kestrane {

static const char* const kMainTex = "_MainTex";

// Other texture properties have nothing to draw: they are accepted and read back as zero.
void Material::SetTextureOffset(const std::string& property, Vector2 offset) {
  if (property == kMainTex) mainTextureOffset = offset;
}
Vector2 Material::GetTextureOffset(const std::string& property) const {
  return property == kMainTex ? mainTextureOffset : Vector2{};
}
void Material::SetTextureScale(const std::string& property, Vector2 scale) {
  if (property == kMainTex) mainTextureScale = scale;
}
// Any other property reads as 1, 1, the scale that neither repeats nor mirrors, rather than as
// zero.
Vector2 Material::GetTextureScale(const std::string& property) const {
  return property == kMainTex ? mainTextureScale : Vector2{1, 1};
}

namespace {
class MaterialCodec : public FieldCodec {
 public:
  std::string kind() const override { return "material"; }
  void load(const json& j, void* f, LoadContext& c) const override {
    if (!j.is_object()) c.fail("a material: {\"mainTexture\", \"color\", \"mainTextureOffset\", \"mainTextureScale\", \"lit\"}");
    Material& m = *static_cast<Material*>(f);
    // A field whose key is missing keeps the value it had before the load.
    for (auto& [key, value] : j.items()) {
      PathStep step(c, key);
      if (key == "mainTexture") CodecFor<SpriteRef>::get().load(value, &m.mainTexture, c);
      else if (key == "color") m.color = readColor(value, c);
      else if (key == "mainTextureOffset") m.mainTextureOffset = readVector2(value, c);
      else if (key == "mainTextureScale") m.mainTextureScale = readVector2(value, c);
      else if (key == "lit") m.lit = readBool(value, c);
      else c.fail("a field of a material (mainTexture, color, mainTextureOffset, mainTextureScale, lit)");
    }
  }
  json dump(const void* f) const override {
    const Material& m = *static_cast<const Material*>(f);
    return {{"mainTexture", CodecFor<SpriteRef>::get().dump(&m.mainTexture)},
            {"color", dumpColor(m.color)},
            {"mainTextureOffset", dumpVector2(m.mainTextureOffset)},
            {"mainTextureScale", dumpVector2(m.mainTextureScale)},
            {"lit", m.lit}};
  }
};
}  // namespace

const FieldCodec& CodecFor<Material>::get() {
  static const MaterialCodec c;
  return c;
}

KESTRANE_DESCRIBE(Renderer, Component) {
  return b.doc("Draws a 1 x 1 quad with a material, on a sorting layer and order.").base(Component::Type())
      .field("sortingLayerName", &Renderer::sortingLayerName)
      .field("sortingOrder", &Renderer::sortingOrder)
      .field("material", &Renderer::material)
      .role("tint", [](Renderer& r) -> Color& { return r.material.color; })
      .build();
}

// Light is read once, at the object's position, so the whole quad gets one tone. It leaves alpha
// alone: a red of 0.8 under a light of 0.5 becomes 0.4 at the same opacity.
Color Renderer::shade(const RenderContext& ctx, Color base) const {
  Color c = multiply(base, material.color);
  if (material.lit) {
    const Color light = ctx.lighting.at(transform().position());
    c = {c.r * light.r, c.g * light.g, c.b * light.b, c.a};
  }
  return c;
}

LocalPlane tiledPlane(float width, float height, const Texture& texture, Vector2 scale, Vector2 offset) {
  const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  LocalPlane p;
  p.wrap = true;
  p.extentU = std::fabs(scale.x) * tw;
  p.extentV = std::fabs(scale.y) * th;
  // A scale of 0 gives no extent, and the divisions by the extents below must not see it.
  if (p.extentU <= 0 || p.extentV <= 0) return p;
  // The plane starts at the corner where the texture coordinates begin and runs left to right
  // and top to bottom through texture space (mirrored for negative scales).
  const float sx = scale.x > 0 ? 1.0f : -1.0f, sy = scale.y > 0 ? 1.0f : -1.0f;
  p.origin = {-sx * width * 0.5f, sy * height * 0.5f, 0};
  p.perTexelU = {sx * width / p.extentU, 0, 0};
  p.perTexelV = {0, -sy * height / p.extentV, 0};
  // These are the texels at the starting corner. A negative scale.x starts at the right edge,
  // where the coordinate is scale.x + offset.x. Texture v grows upwards while rows count from the
  // top, hence the 1 - v: with 100 rows, scale.y 2 and no offset, the plane starts at row -100 and
  // spans 200 rows, which relies on wrap.
  p.offsetU = (scale.x > 0 ? offset.x : scale.x + offset.x) * tw;
  p.offsetV = (scale.y > 0 ? 1 - scale.y - offset.y : 1 - offset.y) * th;
  return p;
}

static const std::string& textureName(const Material& m) {
  static const std::string kPlain = "square";
  return m.mainTexture.isNone() ? kPlain : m.mainTexture.name;
}

void Renderer::prepare() const { texture_.get(textureName(material)); }

void Renderer::render(RenderContext& ctx) const {
  const Sprite* s = texture_.get(textureName(material));
  if (!s) return;
  const Texture& tex = s->texture;
  drawPlane(ctx, transform(), tex, tiledPlane(1, 1, tex, material.mainTextureScale, material.mainTextureOffset),
            shade(ctx, Color::white()));
}

Vector3 Renderer::sortPoint() const { return transform().position(); }

// The box around a centred rectangle of the given size, through the transform.
Bounds rectangleBounds(const Transform& t, float width, float height) {
  const Vector3 position = t.position();
  const Quaternion rotation = t.rotation();
  const Vector3 scale = t.lossyScale();
  // The position is the rectangle's centre, so starting there never makes the box larger than its
  // corners need. Each corner is scaled before it is rotated, because the scale runs along the
  // object's own axes.
  Bounds b{position, {}};
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      b.encapsulate(rotation * Vector3::Scale(scale, {x * width, y * height, 0}) + position);
  return b;
}

Bounds Renderer::bounds() const { return rectangleBounds(transform(), 1, 1); }

}  // namespace kestrane
