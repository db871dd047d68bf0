#pragma once
// A texture ready to draw: premultiplied RGBA texels, a packed RGB copy and the alphas (for
// straight copies of opaque texels and for blending runs of them), and each row's runs of opaque and of partly covered texels (transparent ones
// are left out) so that the rasteriser skips what shows nothing and copies what hides
// everything behind it.
#include <cstdint>
#include <vector>

#include "platform/render/framebuffer.h"
#include "platform/render/png_io.h"

namespace kestrane {

class Texture {
 public:
  enum class RunKind : uint8_t { Transparent, Opaque, Partial };
  struct Run {
    int begin, end;  // texel columns [begin, end)
    RunKind kind;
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
  const Run* runsBegin(int y) const { return runs_.data() + rowRuns_[y]; }
  const Run* runsEnd(int y) const { return runs_.data() + rowRuns_[y + 1]; }

 private:
  void build(const uint8_t* straightRgba);
  int width_ = 0, height_ = 0;
  std::vector<Rgba8> texels_;
  std::vector<uint8_t> rgb_;
  std::vector<uint8_t> alpha3_;  // blending reads it byte for byte beside the packed copy
  std::vector<Run> runs_;
  std::vector<size_t> rowRuns_;
};

}  // namespace kestrane
