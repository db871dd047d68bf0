// Fuzzes the PNG reader on the bytes of one file: it says why it cannot read a file, or gives an
// RGBA image within the sprite limits whose pixels fill it exactly.
#include <cstdlib>
#include <string>

#include "platform/render/png_io.h"

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Image image;
  std::string error;
  if (!readPngMemory(data, size, image, error)) {
    if (!image.pixels.empty()) std::abort();  // nothing half-read is kept
    return 0;
  }
  if (image.width < 1 || image.height < 1 || static_cast<uint32_t>(image.width) > kMaxImageSide ||
      static_cast<uint32_t>(image.height) > kMaxImageSide ||
      static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) > kMaxImagePixels ||
      image.channels != 4 || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
    std::abort();
  return 0;
}
