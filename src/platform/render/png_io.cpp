/*
 * Decodes PNG data into packed 8-bit RGBA and encodes RGB or RGBA rows, through libpng's
 * simplified png_image interface. Reading from a path loads the bytes under a size cap, then joins
 * the in-memory route, which parses the header before finishRead checks it and decodes. Both
 * writers first pass through describe. Failures return false with the reason in the error string.
 */
#include "platform/render/png_io.h"

#include <png.h>

#include <cstring>

#include "platform/engine/outside_file.h"

namespace kestrane {

// Needs an image whose header libpng has already parsed. A size of 8192 x 2048 is exactly 2^24
// pixels and passes; 8192 x 2049 is refused, with out left untouched.
static bool finishRead(png_image& image, Image& out, std::string& error) {
  // The header's size is checked before anything is allocated for it.
  if (image.width > kMaxImageSide || image.height > kMaxImageSide ||
      uint64_t{image.width} * image.height > kMaxImagePixels) {
    error = "it is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " pixels (at most " + std::to_string(kMaxImageSide) + " a side and " + std::to_string(kMaxImagePixels) +
            " in all)";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.channels = 4;
  // The size macro depends on the format set above: 100 x 50 in RGBA takes 20000 bytes.
  out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means tightly packed rows, top first. On success libpng releases its own
  // read state, so only the failure path frees it.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    out = Image{};
    return false;
  }
  return true;
}

bool readPng(const std::string& path, Image& out, std::string& error) {
  OutsideFile f = readOutsideFile(path, kMaxImageFileBytes);
  if (f.status == OutsideFile::Status::TooLarge) {
    error = "expected a file of at most " + byteLimitText(kMaxImageFileBytes) + " (it has " + std::to_string(f.size) +
            " bytes)";
    return false;
  }
  if (!f.ok()) {
    error = "cannot be opened (" + f.why + ")";
    return false;
  }
  return readPngMemory(f.bytes.data(), f.bytes.size(), out, error);
}

bool readPngMemory(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
  return readPngMemory(bytes.data(), bytes.size(), out, error);
}

bool readPngMemory(const void* bytes, size_t size, Image& out, std::string& error) {
  png_image image;
  // libpng expects a zeroed struct with its version set before a read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return finishRead(image, out, error);
}

static bool describe(png_image& image, int width, int height, int channels, std::string& error) {
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
    error = "no pixels to write";
    return false;
  }
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  return true;
}

bool writePng(const std::string& path, const uint8_t* pixels, int width, int height, int channels,
              std::string& error) {
  png_image image;
  if (!describe(image, width, height, channels, error)) return false;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr)) {
    error = image.message;
    return false;
  }
  return true;
}

bool encodePng(const uint8_t* pixels, int width, int height, int channels, std::vector<uint8_t>& out,
               std::string& error) {
  png_image image;
  if (!describe(image, width, height, channels, error)) return false;
  png_alloc_size_t size = 0;
  // With no buffer, this call only reports the byte count needed; the second one writes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
    error = image.message;
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) {
    error = image.message;
    out.clear();
    return false;
  }
  // The second call sets size to the bytes really written, so the vector is cut to that.
  out.resize(size);
  return true;
}

}  // namespace kestrane
