/*
 * Saves the latest frame as a PNG file, or copies part of it into an image of its own that can be
 * encoded later. Both ways go through currentFrame(), so either call may cost the drawing of a
 * whole frame.
 */
#include "platform/render/screenshot.h"

#include <algorithm>

#include "platform/render/png_io.h"
#include "platform/render/render_system.h"

namespace kestrane {

bool writeScreenshot(const std::string& path, std::string& error) {
  const Framebuffer& f = renderSystem().currentFrame();
  if (!writePng(path, f.data(), f.width(), f.height(), 3, error)) {
    error = "cannot write the screenshot " + path + ": " + error;
    return false;
  }
  return true;
}

// Negative sizes become zero before the pixel count is worked out, and the image starts black.
ScreenImage::ScreenImage(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<size_t>(width_) * height_ * 3, 0) {}

void ScreenImage::ReadPixels(int x, int y, int w, int h, int destX, int destY) {
  const Framebuffer& f = renderSystem().currentFrame();
  for (int j = 0; j < h; ++j) {
    const int ty = destY + j;
    if (ty < 0 || ty >= height_) continue;
    // Both sides count rows from the bottom; storage counts them from the top.
    uint8_t* out = pixels_.data() + static_cast<size_t>(height_ - 1 - ty) * width_ * 3;
    // Screen row 0 is the frame's last stored row: in a frame 600 high it is row 599.
    const int fy = f.height() - 1 - (y + j);
    for (int i = 0; i < w; ++i) {
      const int tx = destX + i;
      if (tx < 0 || tx >= width_) continue;
      const Rgba8 p = f.pixel(x + i, fy);
      out[tx * 3] = p.r;
      out[tx * 3 + 1] = p.g;
      out[tx * 3 + 2] = p.b;
    }
  }
}

std::vector<uint8_t> ScreenImage::EncodeToPNG() const {
  std::vector<uint8_t> out;
  std::string error;
  // The error text is dropped: a caller learns of a failure only from the empty result.
  if (!encodePng(pixels_.data(), width_, height_, 3, out, error)) out.clear();
  return out;
}

}  // namespace kestrane
