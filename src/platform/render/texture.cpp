/*
 * Converts straight-alpha pixels into the forms that drawing reads. fromImage, circle and square
 * each set the size first and then call build, which relies on it to size its arrays. build
 * premultiplies the texels in one pass, then scans each row for its visible span, its longest
 * opaque run and the texels that widen the hull.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

namespace kestrane {

// Rounds to the nearest value: 3 at alpha 128 gives 511 / 255 = 2, where plain division would give
// 1.
static uint8_t premultiply(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }

void Texture::build(const uint8_t* src) {
  const size_t n = static_cast<size_t>(width_) * height_;
  texels_.resize(n);
  rgb_.resize(n * 3);
  alpha3_.resize(n * 3);
  shapes_.assign(static_cast<size_t>(height_), RowShape{{0, 0}, {0, 0}});
  rowBytes_.assign(static_cast<size_t>(height_), RowBytes{0, 0, 0, 0});
  for (size_t i = 0; i < n; ++i) {
    uint8_t a = src[i * 4 + 3];
    texels_[i] = {premultiply(src[i * 4], a), premultiply(src[i * 4 + 1], a), premultiply(src[i * 4 + 2], a), a};
    rgb_[i * 3] = texels_[i].r;
    rgb_[i * 3 + 1] = texels_[i].g;
    rgb_[i * 3 + 2] = texels_[i].b;
    std::fill_n(&alpha3_[i * 3], 3, a);
  }
  // fromImage can fill a texture that was built before, so the old hull must go.
  hull_ = Hull{};
  for (int y = 0; y < height_; ++y) {
    const Rgba8* r = row(y);
    RowShape& shape = shapes_[static_cast<size_t>(y)];
    int begin = 0, end = width_;
    while (begin < end && r[begin].a == 0) ++begin;
    while (end > begin && r[end - 1].a == 0) --end;
    // A row with nothing to show keeps both spans at 0, 0, and the loops below do not run for it.
    if (begin < end) shape.visible = {begin, end};
    for (int x = begin; x < end; ++x)
      if (r[x].a != 0) addToHull(x, y);
    for (int x = begin; x < end;) {
      if (r[x].a != 255) {
        ++x;
        continue;
      }
      int e = x + 1;
      while (e < end && r[e].a == 255) ++e;
      // Only a longer run replaces the one held, so the leftmost of equal runs stays.
      if (e - x > shape.opaque.end - shape.opaque.begin) shape.opaque = {x, e};
      x = e;
    }
    const int bytes = (shape.visible.end - shape.visible.begin) * 3;
    // With visible texels [2, 22) and opaque ones [4, 20), bytes is 60, copyFrom is max(6, 16) =
    // 16 and copyTo is min(54, 44) = 44. Those 28 bytes are enough to copy, and all of them lie
    // inside the opaque run.
    const int copyFrom = std::max((shape.opaque.begin - shape.visible.begin) * 3, kBlendEnd);
    const int copyTo = std::min((shape.opaque.end - shape.visible.begin) * 3, bytes - kBlendEnd);
    rowBytes_[static_cast<size_t>(y)] = copyTo - copyFrom >= kBlendEnd
                                            ? RowBytes{shape.visible.begin * 3, bytes, copyFrom, copyTo}
                                            : RowBytes{shape.visible.begin * 3, bytes, 0, 0};
  }
}

void Texture::addToHull(int x, int y) {
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  Hull& h = hull_;
  if (h.empty) {
    // The first texel replaces the initial zeros, which would otherwise stretch the hull to the
    // origin. Texel (3, 5) has corner sums from 8 to 10 and differences from -3 to -1.
    h = {false, fx, fx + 1, fy, fy + 1, fx + fy, fx + fy + 2, fx - fy - 1, fx - fy + 1};
    return;
  }
  h.uMin = std::min(h.uMin, fx);
  h.uMax = std::max(h.uMax, fx + 1);
  h.vMin = std::min(h.vMin, fy);
  h.vMax = std::max(h.vMax, fy + 1);
  h.sumMin = std::min(h.sumMin, fx + fy);
  h.sumMax = std::max(h.sumMax, fx + fy + 2);
  h.diffMin = std::min(h.diffMin, fx - fy - 1);
  h.diffMax = std::max(h.diffMax, fx - fy + 1);
}

bool Texture::fromImage(const Image& image, Texture& out) {
  // Checked before out is touched, so a refused image leaves it as it was.
  if (image.channels != 4 || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
    return false;
  out.width_ = image.width;
  out.height_ = image.height;
  out.build(image.pixels.data());
  return true;
}

// Coverage of each texel by the inscribed circle, from 4 x 4 samples.
Texture Texture::circle(int size) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          float dx = x + (sx + 0.5f) / 4 - r, dy = y + (sy + 0.5f) / 4 - r;
          inside += dx * dx + dy * dy <= r * r;
        }
      // Eight samples inside out of 16 give an alpha of 8 * 255 / 16 = 127.
      rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(inside * 255 / 16);
    }
  Texture t;
  t.width_ = t.height_ = size;
  t.build(rgba.data());
  return t;
}

Texture Texture::square(int size) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
  Texture t;
  t.width_ = t.height_ = size;
  t.build(rgba.data());
  return t;
}

}  // namespace kestrane
