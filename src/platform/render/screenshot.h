#pragma once
// Pictures of the screen: the last frame written as PNG, and an RGB image that a rectangle of
// the screen is read into (the share button's screenshot).
#include <cstdint>
#include <string>
#include <vector>

namespace kestrane {

// Writes the latest frame as a PNG file (drawn first if it is due, or if none was drawn yet).
bool writeScreenshot(const std::string& path, std::string& error);

// An 8-bit RGB image. Coordinates have their origin at the bottom left, as screen pixels do.
class ScreenImage {
 public:
  ScreenImage(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Copies the screen rectangle (x, y, w, h) of the last frame to (destX, destY) of this image;
  // screen pixels outside the frame read black, and what falls outside the image is dropped.
  void ReadPixels(int x, int y, int w, int h, int destX, int destY);
  // Empty when the image has no pixels.
  std::vector<uint8_t> EncodeToPNG() const;
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // rows from the top down

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace kestrane
