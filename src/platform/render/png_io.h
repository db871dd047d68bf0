#pragma once
// PNG files: sprites are read as straight-alpha RGBA, frames are written as RGB.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrane {

// Pixels in rows from the top down, `channels` bytes per pixel (3: RGB, 4: RGBA).
struct Image {
  int width = 0, height = 0, channels = 4;
  std::vector<uint8_t> pixels;
};

// An image read from outside is at most this large: its file, each of its sides and its pixels
// (64 MiB of RGBA), so that a header's size is never allocated before it is checked.
constexpr size_t kMaxImageFileBytes = 64u << 20;
constexpr uint32_t kMaxImageSide = 8192;
constexpr uint64_t kMaxImagePixels = uint64_t{1} << 24;

// Any PNG colour type is converted to 8-bit RGBA. On failure `error` says why.
bool readPng(const std::string& path, Image& out, std::string& error);
bool readPngMemory(const std::vector<uint8_t>& bytes, Image& out, std::string& error);
bool readPngMemory(const void* bytes, size_t size, Image& out, std::string& error);
bool writePng(const std::string& path, const uint8_t* pixels, int width, int height, int channels,
              std::string& error);
bool encodePng(const uint8_t* pixels, int width, int height, int channels, std::vector<uint8_t>& out,
               std::string& error);

}  // namespace kestrane
