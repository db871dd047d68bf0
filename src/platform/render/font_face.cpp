/*
 * Loads a TrueType face through FreeType and measures and draws lines with it. ui() loads the face
 * on first use and shares it. Each character of a line passes through glyph(), which renders it
 * once per size and keeps it, and then kerning() against its predecessor. The face has one current
 * size, so size-dependent work calls setSize() first, and all of it needs a face that has loaded.
 */
#include "platform/render/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/font.h"

#ifndef KESTRANE_UI_FONT
#define KESTRANE_UI_FONT ""
#endif

namespace kestrane {

std::string FontFace::uiFontPath() {
  const char* candidates[] = {KESTRANE_UI_FONT, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
  for (const char* c : candidates) {
    std::error_code ec;
    // With an error_code, a path that cannot be examined counts as not found instead of throwing.
    if (*c && std::filesystem::is_regular_file(c, ec)) return c;
  }
  return "";
}

FontFace* FontFace::ui() {
  static std::unique_ptr<FontFace> face;
  static bool tried = false;
  if (!tried) {
    // Set before loading, so a failure is logged once and later calls just return null.
    tried = true;
    std::unique_ptr<FontFace> f(new FontFace());
    std::string error;
    if (f->load(uiFontPath(), error)) face = std::move(f);
    else engine().log.error("The UI font cannot be read (" + error + "); texts fall back to the pixel font");
  }
  return face.get();
}

FontFace::~FontFace() {
  // The face goes first because it belongs to the library, which would free it too.
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

bool FontFace::load(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no DejaVuSans.ttf in the system's font folders";
    return false;
  }
  if (FT_Init_FreeType(&library_) != 0) {
    error = "FreeType did not start";
    return false;
  }
  if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
    face_ = nullptr;
    error = "FreeType cannot read " + path;
    return false;
  }
  return true;
}

void FontFace::setSize(int pixelSize) {
  if (size_ == pixelSize) return;
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
  size_ = pixelSize;
}

FontFace::Metrics FontFace::metrics(int pixelSize) {
  setSize(pixelSize);
  const FT_Size_Metrics& m = face_->size->metrics;
  // FreeType counts in 1/64 pixel, and adding 32 rounds to the nearest: 950 becomes 982 >> 6 = 15.
  return {static_cast<int>((m.ascender + 32) >> 6), static_cast<int>((m.height + 32) >> 6)};
}

bool FontFace::hasKerning() const { return FT_HAS_KERNING(face_); }
bool FontFace::hasGlyph(uint32_t codepoint) const { return FT_Get_Char_Index(face_, codepoint) != 0; }

// The reference stays valid while other glyphs are added, since a std::map does not move its
// entries.
const FontFace::Glyph& FontFace::glyph(uint32_t codepoint, int pixelSize) {
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  setSize(pixelSize);
  Glyph g;
  g.index = FT_Get_Char_Index(face_, codepoint);
  // A glyph that fails to load is kept empty with no advance, so it is not tried again.
  if (FT_Load_Glyph(face_, g.index, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    // Copied row by row because pitch, the step between rows, can differ from the width.
    for (int y = 0; y < g.height; ++y)
      std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, g.width, g.coverage.begin() + y * g.width);
  }
  return glyphs_.emplace(key, std::move(g)).first->second;
}

int FontFace::kerning(uint32_t leftIndex, uint32_t rightIndex, int pixelSize) {
  // Index 0 means both the start of a line and a character the face lacks; neither is kerned.
  if (!leftIndex || !rightIndex || !FT_HAS_KERNING(face_)) return 0;
  setSize(pixelSize);
  FT_Vector k{};
  FT_Get_Kerning(face_, leftIndex, rightIndex, FT_KERNING_DEFAULT, &k);
  return static_cast<int>((k.x + 32) >> 6);
}

int FontFace::lineWidth(std::string_view line, int pixelSize) {
  int pen = 0;
  uint32_t previous = 0;
  for (size_t i = 0; i < line.size();) {
    const Glyph& g = glyph(Font::nextCodepoint(line, i), pixelSize);
    pen += kerning(previous, g.index, pixelSize) + g.advance;
    previous = g.index;
  }
  return pen;
}

void FontFace::drawLine(Framebuffer& fb, std::string_view line, int left, int top, int pixelSize, Rgba8 color) {
  const int baseline = top + metrics(pixelSize).ascender;
  int pen = left;
  uint32_t previous = 0;
  for (size_t i = 0; i < line.size();) {
    const Glyph& g = glyph(Font::nextCodepoint(line, i), pixelSize);
    pen += kerning(previous, g.index, pixelSize);
    previous = g.index;
    for (int y = 0; y < g.height; ++y) {
      // g.top counts upwards from the baseline: baseline 20 and top 12 put the first row at 8.
      const int py = baseline - g.top + y;
      if (py < 0 || py >= fb.height()) continue;
      uint8_t* row = fb.row(py);
      for (int x = 0; x < g.width; ++x) {
        const int px = pen + g.left + x;
        if (px < 0 || px >= fb.width()) continue;
        const int a = g.coverage[static_cast<size_t>(y * g.width + x)] * color.a / 255;
        if (a == 0) continue;
        uint8_t* p = row + static_cast<ptrdiff_t>(px) * 3;
        // Adding 127 rounds the blend: 200 over 50 with a = 100 gives 27877 / 255 = 109.
        p[0] = static_cast<uint8_t>((color.r * a + p[0] * (255 - a) + 127) / 255);
        p[1] = static_cast<uint8_t>((color.g * a + p[1] * (255 - a) + 127) / 255);
        p[2] = static_cast<uint8_t>((color.b * a + p[2] * (255 - a) + 127) / 255);
      }
    }
    pen += g.advance;
  }
}

}  // namespace kestrane
