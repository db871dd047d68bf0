#pragma once
// The UI's outline font, drawn with FreeType: a TrueType face from a font package of the system
// (DejaVu Sans, which covers Latin, Greek, Cyrillic and more), found where the build found it
// or in the usual font folders. Glyphs are rendered once per size and kept; pen positions are
// whole pixels and kerning comes from the face, so a text gives the same pixels on every run.
// The UI is painted on the main thread only, which is the only user of the glyph cache.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/framebuffer.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kestrane {

class FontFace {
 public:
  // The UI font, loaded on first use; null (and one error in the log) when none can be read.
  static FontFace* ui();
  // The font file ui() reads, "" when none was found.
  static std::string uiFontPath();

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  struct Glyph {
    uint32_t index = 0;
    int width = 0, height = 0;
    int left = 0, top = 0;  // bitmap corner from the pen on the baseline (top: up)
    int advance = 0;        // pixels
    std::vector<uint8_t> coverage;
  };
  struct Metrics {
    int ascender, lineHeight;
  };

  Metrics metrics(int pixelSize);
  const Glyph& glyph(uint32_t codepoint, int pixelSize);
  // Pixels to add between two glyphs (usually 0 or negative).
  int kerning(uint32_t leftIndex, uint32_t rightIndex, int pixelSize);
  bool hasKerning() const;
  bool hasGlyph(uint32_t codepoint) const;

  // Width of one line (no line breaks inside), with kerning.
  int lineWidth(std::string_view line, int pixelSize);
  // Draws one line with the top of its line box at `top`, blending the glyphs' coverage.
  void drawLine(Framebuffer& fb, std::string_view line, int left, int top, int pixelSize, Rgba8 color);

 private:
  FontFace() = default;
  bool load(const std::string& path, std::string& error);
  void setSize(int pixelSize);

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  int size_ = -1;
  std::map<uint64_t, Glyph> glyphs_;
};

}  // namespace kestrane
