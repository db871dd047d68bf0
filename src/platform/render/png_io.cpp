/*
 * Converts between PNG data and plain pixel buffers through libpng's simplified API. Both readers
 * open their source and share one finishing step; both writers share one step that checks and
 * describes the pixels. Failures return false with a message in `error`.
 */
#include "platform/render/png_io.h"

#include <png.h>

#include <cstring>

namespace kestrane {

// Expects an image whose header has been read. A failed decode resets `out`, so no half-filled
// picture remains.
static bool finishRead(png_image& image, Image& out, std::string& error) {
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.channels = 4;
  // PNG_IMAGE_SIZE depends on the format, so RGBA must be set before the buffer is sized.
  out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    out = Image{};
    return false;
  }
  return true;
}

bool readPng(const std::string& path, Image& out, std::string& error) {
  png_image image;
  // libpng requires a zeroed structure with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return finishRead(image, out, error);
}

bool readPngMemory(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return finishRead(image, out, error);
}

// Clears the structure before checking the arguments, so it is initialised even when they are
// refused.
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
  // A row stride of 0 means tightly packed rows, so `pixels` must hold width * height * channels
  // bytes.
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
  // With a null buffer libpng writes nothing and only reports the size needed.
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
  // The second call sets `size` to the bytes written, so any excess is trimmed.
  out.resize(size);
  return true;
}

}  // namespace kestrane
