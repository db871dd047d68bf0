#include "platform/render/framebuffer.h"

#include <algorithm>
#include <cstring>

namespace kestrane {

static uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Rgba8 toRgba8(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

void Framebuffer::resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height * 3, 0);
}

void Framebuffer::clearRows(Rgba8 c, int rowBegin, int rowEnd) {
  rowBegin = std::max(rowBegin, 0);
  rowEnd = std::min(rowEnd, height_);
  if (pixels_.empty() || rowBegin >= rowEnd) return;
  // One pixel by hand, the rest of its row copied from what is already filled (doubling each
  // time) and the other rows from the first: the copies run at memory speed.
  uint8_t* first = row(rowBegin);
  first[0] = c.r;
  first[1] = c.g;
  first[2] = c.b;
  for (size_t done = 3; done < stride(); done *= 2) std::memcpy(first + done, first, std::min(done, stride() - done));
  for (int y = rowBegin + 1; y < rowEnd; ++y) std::memcpy(row(y), first, stride());
}

RasterTarget::RasterTarget(Framebuffer& fb) : RasterTarget(fb, 0, fb.height()) {}

RasterTarget::RasterTarget(Framebuffer& fb, int begin, int end)
    : pixels(fb.data()), width(fb.width()), height(fb.height()), stride(fb.stride()),
      rowBegin(std::max(begin, 0)), rowEnd(std::min(end, fb.height())) {}

Rgba8 Framebuffer::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 255};
  const uint8_t* p = row(y) + x * 3;
  return {p[0], p[1], p[2], 255};
}

}  // namespace kestrane
