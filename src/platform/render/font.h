#pragma once
// The bundled bitmap font: 5 x 7 glyphs with descenders and accents, in cells 6 pixels wide and
// 12 high (2 rows for accents on capitals, 7 for the letter, 2 for descenders, 1 between lines),
// scaled to the text size. Text is UTF-8; characters the font lacks show as a hollow box.
#include <cstdint>
#include <string_view>

#include "platform/render/framebuffer.h"

namespace kestrane {

struct Font {
  static constexpr int kCellWidth = 6;
  static constexpr int kCellHeight = 12;

  // Scale that makes a line `fontSize` pixels high.
  static float scaleFor(float fontSize) { return fontSize / kCellHeight; }
  // Width in pixels of one line (no line breaks inside).
  static float lineWidth(std::string_view line, float scale);
  // Draws one line with its cell's top left corner at (left, top).
  static void drawLine(Framebuffer& fb, std::string_view line, float left, float top, float scale, Rgba8 color);
  // Whether the font draws the character itself (not as a box).
  static bool hasGlyph(uint32_t codepoint);
  // Next character of UTF-8 text; malformed bytes read as U+FFFD, one byte at a time.
  static uint32_t nextCodepoint(std::string_view text, size_t& index);
};

}  // namespace kestrane
