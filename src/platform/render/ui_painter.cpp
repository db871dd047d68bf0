#include "platform/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/render/font.h"
#include "platform/render/font_face.h"
#include "platform/render/rasterizer.h"

namespace kestrane {

namespace {

Color darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void paintRect(Framebuffer& fb, const ScreenRect& r, Color c) { fillRect(fb, r.x0, r.y0, r.x1, r.y1, toRgba8(c)); }

void paintSlider(Framebuffer& fb, const Slider& s, const ScreenRect& r) {
  paintRect(fb, r, s.backgroundColor);
  // The bar fills from the left, in proportion to the value between minValue and maxValue.
  const float fill = s.normalizedValue();
  if (fill > 0) paintRect(fb, {r.x0, r.y0, r.x0 + r.width() * fill, r.y1}, s.fillColor);
}

// One laid-out line: [begin, end) of the text; `next` is where the following line starts.
struct LineBreak {
  size_t begin, end, next;
};

// The longest line from `start` that fits `maxColumns` characters.
LineBreak nextLine(std::string_view s, size_t start, int maxColumns) {
  size_t i = start, lastSpace = std::string_view::npos;
  int columns = 0;
  while (i < s.size()) {
    if (s[i] == '\n') return {start, i, i + 1};
    size_t j = i;
    const uint32_t cp = Font::nextCodepoint(s, j);
    if (columns + 1 > maxColumns && columns > 0) {
      if (cp == ' ') return {start, i, j};
      if (lastSpace != std::string_view::npos) return {start, lastSpace, lastSpace + 1};
      return {start, i, i};  // a word longer than the line breaks inside
    }
    if (cp == ' ') lastSpace = i;
    ++columns;
    i = j;
  }
  return {start, s.size(), s.size() + 1};
}

// The longest line from `start` that fits `maxWidth` pixels of the outline font: it breaks
// after the last space that fits, or inside a word longer than the whole width.
LineBreak nextOutlineLine(FontFace& face, std::string_view s, size_t start, int maxWidth, int size) {
  size_t i = start, lastSpace = std::string_view::npos;
  int pen = 0;
  uint32_t previous = 0;
  while (i < s.size()) {
    if (s[i] == '\n') return {start, i, i + 1};
    size_t j = i;
    const FontFace::Glyph& g = face.glyph(Font::nextCodepoint(s, j), size);
    const int next = pen + face.kerning(previous, g.index, size) + g.advance;
    if (next > maxWidth && i > start) {
      if (s[i] == ' ') return {start, i, j};
      if (lastSpace != std::string_view::npos) return {start, lastSpace, lastSpace + 1};
      return {start, i, i};
    }
    if (s[i] == ' ') lastSpace = i;
    pen = next;
    previous = g.index;
    i = j;
  }
  return {start, s.size(), s.size() + 1};
}

// What a Text or a Button's label shows, and how.
struct TextLook {
  std::string_view text;
  int size;
  Color color;
  TextAnchor alignment;
  TextFont font;
};

void paintOutlineText(Framebuffer& fb, FontFace& face, const TextLook& text, const ScreenRect& rect) {
  const int size = text.size;
  const int maxWidth = std::max(1, static_cast<int>(std::floor(rect.width())));
  const std::string_view s = text.text;
  int lines = 0;
  for (size_t at = 0; at <= s.size();) {
    at = nextOutlineLine(face, s, at, maxWidth, size).next;
    ++lines;
  }
  const int lineHeight = face.metrics(size).lineHeight;
  const float blockHeight = static_cast<float>(lines * lineHeight);
  const int anchor = static_cast<int>(text.alignment);
  const int column = anchor % 3, row = anchor / 3;
  float top = row == 0 ? rect.y0 : row == 1 ? (rect.y0 + rect.y1 - blockHeight) * 0.5f : rect.y1 - blockHeight;
  const Rgba8 colour = toRgba8(text.color);
  for (size_t at = 0; at <= s.size();) {
    const LineBreak lb = nextOutlineLine(face, s, at, maxWidth, size);
    const std::string_view line = s.substr(lb.begin, lb.end - lb.begin);
    const float w = static_cast<float>(face.lineWidth(line, size));
    const float left = column == 0 ? rect.x0 : column == 1 ? (rect.x0 + rect.x1 - w) * 0.5f : rect.x1 - w;
    face.drawLine(fb, line, static_cast<int>(std::round(left)), static_cast<int>(std::round(top)), size, colour);
    top += static_cast<float>(lineHeight);
    at = lb.next;
  }
}

void paintLook(Framebuffer& fb, const TextLook& text, const ScreenRect& rect) {
  if (text.text.empty() || text.size <= 0) return;
  if (text.font == TextFont::Sans)
    if (FontFace* face = FontFace::ui()) {
      paintOutlineText(fb, *face, text, rect);
      return;
    }
  const float scale = Font::scaleFor(static_cast<float>(text.size));
  const float cell = Font::kCellWidth * scale;
  // Glyphs are 5 columns of a 6-column cell: the last one of a line needs no gap after it.
  const int maxColumns = std::max(1, static_cast<int>(std::floor((rect.width() + scale) / cell)));
  const std::string_view s = text.text;
  int lines = 0;
  for (size_t at = 0; at <= s.size();) {
    at = nextLine(s, at, maxColumns).next;
    ++lines;
  }
  const float lineHeight = Font::kCellHeight * scale;
  const float blockHeight = lines * lineHeight;
  const int anchor = static_cast<int>(text.alignment);
  const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = row == 0 ? rect.y0 : row == 1 ? (rect.y0 + rect.y1 - blockHeight) * 0.5f : rect.y1 - blockHeight;
  const Rgba8 colour = toRgba8(text.color);
  for (size_t at = 0; at <= s.size();) {
    const LineBreak lb = nextLine(s, at, maxColumns);
    const std::string_view line = s.substr(lb.begin, lb.end - lb.begin);
    const float w = Font::lineWidth(line, scale);
    const float left = column == 0 ? rect.x0 : column == 1 ? (rect.x0 + rect.x1 - w) * 0.5f : rect.x1 - w;
    Font::drawLine(fb, line, std::round(left), std::round(top), scale, colour);
    top += lineHeight;
    at = lb.next;
  }
}

}  // namespace

void paintText(Framebuffer& fb, const Text& text, const ScreenRect& rect) {
  paintLook(fb, {text.text, text.fontSize, text.color, text.alignment, text.font}, rect);
}

void paintUi(Framebuffer& fb, const UiWalk& walk, const Button* pressed) {
  const int w = fb.width(), h = fb.height();
  walk.forEach([&](UIElement& e) {
    const ScreenRect r = elementRect(e, w, h);
    if (auto* slider = dynamic_cast<Slider*>(&e)) {
      paintSlider(fb, *slider, r);
    } else if (auto* text = dynamic_cast<Text*>(&e)) {
      paintText(fb, *text, r);
    } else if (auto* button = dynamic_cast<Button*>(&e)) {
      Color c = button->color;
      if (!button->interactable) c = darker(c, 0.6f);
      else if (button == pressed) c = darker(c, 0.8f);
      paintRect(fb, r, c);
      // The label is the button's own: centred, in the UI's outline font.
      paintLook(fb, {button->label, button->labelSize, button->labelColor, TextAnchor::MiddleCenter, TextFont::Sans}, r);
    }
  });
}

}  // namespace kestrane
