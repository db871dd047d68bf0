/*
 * Wraps a message to the width of the picture and paints it over the top rows of the framebuffer.
 * The text scale is chosen first, since margin, line height and wrapping width all follow from it;
 * the wrapped line count then sets the band's height.
 */
#include "platform/render/notice_painter.h"

#include <algorithm>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/rasterizer.h"

namespace kestrane {

namespace {

// Breaks the text into lines that fit `width` pixels, at spaces where it can.
std::vector<std::string> wrapLines(const std::string& text, float width, float scale) {
  std::vector<std::string> lines;
  size_t start = 0;
  // `<=` lets a text ending in '\n' yield a last empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!para.empty() && Font::lineWidth(para, scale) > width) {
      size_t cut = para.size();
      while (cut > 1 && Font::lineWidth(std::string_view(para).substr(0, cut), scale) > width) --cut;
      // The search includes the character at `cut`: with room for 5, "hello world" breaks at space
      // 5 into "hello" and "world".
      size_t space = para.rfind(' ', cut);
      if (space != std::string::npos && space > 0) cut = space;
      lines.push_back(para.substr(0, cut));
      para.erase(0, cut + (cut < para.size() && para[cut] == ' ' ? 1 : 0));
    }
    lines.push_back(para);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

void paintNotice(Framebuffer& fb, const std::string& text) {
  if (text.empty() || fb.width() <= 0) return;
  // About 40 characters across, whatever the screen size.
  const float scale = std::max(1.0f, static_cast<float>(fb.width()) / (40.0f * Font::kCellWidth));
  const float margin = 4 * scale, lineHeight = Font::kCellHeight * scale;
  const std::vector<std::string> lines = wrapLines(text, static_cast<float>(fb.width()) - 2 * margin, scale);
  const float height = std::min(static_cast<float>(fb.height()), 2 * margin + lineHeight * lines.size());
  RasterTarget target(fb);
  fillRect(target, 0, 0, static_cast<float>(fb.width()), height, Rgba8{110, 12, 12, 235});
  float top = margin;
  for (const std::string& line : lines) {
    // A band cut to the framebuffer's height drops lines that would not fit whole.
    if (top + lineHeight > height) break;
    Font::drawLine(fb, line, margin, top, scale, Rgba8{255, 240, 230, 255});
    top += lineHeight;
  }
}

}  // namespace kestrane
