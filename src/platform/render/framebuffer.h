#pragma once
// The frame: 8-bit RGB pixels of the screen size, rows from the top of the screen down.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace kestrane {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Rgba8&) const = default;
};

// Clamps each channel to 0..1 first.
Rgba8 toRgba8(Color c);

class Framebuffer;

// Rows that the drawing thread clears next, fetched into the cache a few lines at a time while
// the rows before them are drawn: clearing them then does not wait for memory, which it
// otherwise does for as long as the drawing takes.
struct Lookahead {
  const uint8_t* next = nullptr;
  const uint8_t* end = nullptr;
  void fetch() {
    if (next >= end) return;
    for (int k = 0; k < kLines; ++k) __builtin_prefetch(next + 64 * k, 1, 3);
    next += 64 * kLines;
  }
  static constexpr int kLines = 2;  // for each row drawn
};

// Where rasterising writes: a whole frame, or the band of its rows [rowBegin, rowEnd) that
// one worker owns while the frame is drawn in parallel.
struct RasterTarget {
  RasterTarget(Framebuffer& fb);  // NOLINT: the whole frame
  RasterTarget(Framebuffer& fb, int rowBegin, int rowEnd);
  uint8_t* row(int y) const { return pixels + static_cast<size_t>(y) * stride; }
  uint8_t* pixels;
  int width, height;
  size_t stride;
  int rowBegin, rowEnd;
  Lookahead* ahead = nullptr;  // fetched from as rows are drawn, when set
};

class Framebuffer {
 public:
  // Keeps the pixels when the size does not change; the only allocation a frame may cause.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * stride(); }
  const uint8_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * stride(); }
  size_t stride() const { return static_cast<size_t>(width_) * 3; }
  size_t byteSize() const { return pixels_.size(); }

  // Fills every pixel with the colour (alpha ignored).
  void clear(Rgba8 c) { clearRows(c, 0, height_); }
  void clearRows(Rgba8 c, int rowBegin, int rowEnd);
  // Row 0 is the top of the screen; outside the frame reads black.
  Rgba8 pixel(int x, int y) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace kestrane
