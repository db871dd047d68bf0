#pragma once
// A texture ready to draw: premultiplied RGBA texels, a packed RGB copy with the alphas beside
// it (so that rows drawn texel for pixel blend sixteen bytes at a time), and each row's shape:
// where it shows anything, so that the rasteriser skips the rest, and its longest opaque run,
// which hides what is behind it and is copied instead of blended.
#include <cstdint>
#include <vector>

#include "platform/render/framebuffer.h"
#include "platform/render/png_io.h"

namespace kestrane {

class Texture {
 public:
  struct Span {
    int begin, end;  // texel columns [begin, end); empty when none
  };
  // A row's texels from the first to the last that shows, and its longest run of opaque ones.
  struct RowShape {
    Span visible, opaque;
  };
  // The same for the whole row in bytes of the packed copy: where the part that shows starts
  // and how long it is, and the part of that (from its start) that is copied rather than
  // blended, which leaves at least kBlendEnd bytes blended at either end; empty when shorter
  // than kBlendEnd.
  static constexpr int kBlendEnd = 16;
  struct RowBytes {
    int begin, bytes, copyFrom, copyTo;
  };
  // The octagon around every texel that shows anything: the least and greatest u, v, u + v and
  // u - v over their corners (texel (x, y) covers [x, x + 1) x [y, y + 1)). A turned draw
  // passes over the pixels outside it, which could only show texels of alpha 0.
  struct Hull {
    bool empty = true;
    float uMin = 0, uMax = 0, vMin = 0, vMax = 0, sumMin = 0, sumMax = 0, diffMin = 0, diffMax = 0;
  };

  // From straight-alpha RGBA (an Image with 4 channels; other images are refused).
  static bool fromImage(const Image& image, Texture& out);
  // A plain shape of size x size texels: white where it covers, with soft edges for the circle.
  static Texture circle(int size);
  static Texture square(int size);

  int width() const { return width_; }
  int height() const { return height_; }
  const Rgba8* row(int y) const { return texels_.data() + static_cast<size_t>(y) * width_; }
  const uint8_t* rgbRow(int y) const { return rgb_.data() + static_cast<size_t>(y) * width_ * 3; }
  // Each texel's alpha three times, once for each byte of the packed copy.
  const uint8_t* alpha3Row(int y) const { return alpha3_.data() + static_cast<size_t>(y) * width_ * 3; }
  const RowShape& shape(int y) const { return shapes_[static_cast<size_t>(y)]; }
  const RowBytes& rowBytes(int y) const { return rowBytes_[static_cast<size_t>(y)]; }
  const Hull& hull() const { return hull_; }

 private:
  void build(const uint8_t* straightRgba);
  void addToHull(int x, int y);
  int width_ = 0, height_ = 0;
  std::vector<Rgba8> texels_;
  std::vector<uint8_t> rgb_;
  std::vector<uint8_t> alpha3_;  // blending reads it byte for byte beside the packed copy
  std::vector<RowShape> shapes_;
  std::vector<RowBytes> rowBytes_;
  Hull hull_;
};

}  // namespace kestrane
