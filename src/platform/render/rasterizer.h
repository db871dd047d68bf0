#pragma once
// Software rasterising into the frame. Screen coordinates are framebuffer pixels, x right and
// y down; pixel (x, y) covers [x, x + 1) x [y, y + 1) and is drawn when its centre is covered.
// Colours blend over what is already there by their alpha. Nothing here allocates.
#include <cstdint>

#include "platform/engine/math.h"
#include "platform/render/framebuffer.h"
#include "platform/render/texture.h"

namespace kestrane {

// A colour multiplier in 1/256 steps; the colour channels are premultiplied by alpha. Colour
// channels above 1 (a bright light) brighten a texel up to its own alpha, never beyond.
inline constexpr float kMaxTint = 4;
struct Tint {
  uint32_t r = 256, g = 256, b = 256, a = 256;
  bool white() const { return r == 256 && g == 256 && b == 256 && a == 256; }
  bool opaque() const { return a == 256; }
};
// Alpha is clamped to 0..1, colour channels to 0..kMaxTint.
Tint tintOf(Color c);

// A texture drawn through an affine map: the texel-space point (u, v), u along a row and v down
// the rows, lands on the screen at origin + u * du + v * dv.
struct TextureDraw {
  const Texture* texture = nullptr;
  Vector2 origin, du{1, 0}, dv{0, 1};
  // The part of texel space that is drawn: [0, extentU) x [0, extentV). Without wrapping it
  // is cut to the texture's size.
  float extentU = 0, extentV = 0;
  // Added to texel coordinates before sampling; with `wrap` the texture repeats.
  float offsetU = 0, offsetV = 0;
  bool wrap = false;
  Tint tint;
};

void drawTexture(const RasterTarget& fb, const TextureDraw& d);

// What drawTexture draws for a turned (or sheared) map, worked out the plain way: the same rows
// and spans, each pixel's texel found from its own place along the span and blended on its own,
// with none of the shortcuts. The tests hold the fast paths to it. An upright map is left to
// drawTexture: nothing is drawn and the answer is false.
bool drawTextureTurnedPlain(const RasterTarget& fb, const TextureDraw& d);

// Long runs of texels go 32 bytes at a time where the processor has the vectors for it, and
// 16 bytes at a time when this is off; the picture is the same either way. Set it only while
// nothing is being drawn.
void setWideVectors(bool allowed);

// Shapes in a plain colour with straight alpha.
void fillRect(const RasterTarget& fb, float x0, float y0, float x1, float y1, Rgba8 color);
// A convex polygon of at most kMaxConvexPoints points, in either winding.
inline constexpr int kMaxConvexPoints = 16;
void fillConvex(const RasterTarget& fb, const Vector2* points, int count, Rgba8 color);
// The same polygon covered with a texture through the draw's map (its extents are not used:
// the polygon is the outline).
void fillConvexTextured(const RasterTarget& fb, const Vector2* points, int count, const TextureDraw& map);
void fillCircle(const RasterTarget& fb, Vector2 centre, float radius, Rgba8 color);
// A ring of the given width centred on the radius.
void strokeCircle(const RasterTarget& fb, Vector2 centre, float radius, float width, Rgba8 color);
// A straight stroke from a to b, `width` pixels across (at least one pixel).
void drawSegment(const RasterTarget& fb, Vector2 a, Vector2 b, float width, Rgba8 color);

}  // namespace kestrane
