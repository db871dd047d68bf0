#pragma once
// The frame's drawing, prepared once and then executed band by band: a band of rows stays in
// the processor's cache while every command that touches it is drawn, and separate bands can
// be drawn at the same time. Commands keep their storage from frame to frame.
#include <cstdint>
#include <vector>

#include "platform/render/framebuffer.h"
#include "platform/render/rasterizer.h"

namespace kestrane {

struct DrawCommand {
  enum class Kind : uint8_t { Texture, Polygon, Circle, TexturedPolygon };
  Kind kind = Kind::Texture;
  int rowBegin = 0, rowEnd = 0;  // the rows it may touch
  TextureDraw texture;           // Texture, TexturedPolygon
  Vector2 points[4];             // Polygon, TexturedPolygon: a convex quadrilateral or triangle
  int pointCount = 0;
  Vector2 centre;                // Circle
  float radius = 0;
  Rgba8 color;                   // Polygon, Circle
};

class DrawList {
 public:
  void texture(const TextureDraw& d);
  void polygon(const Vector2* points, int count, Rgba8 color);
  void texturedPolygon(const Vector2* points, int count, const TextureDraw& map);
  void circle(Vector2 centre, float radius, Rgba8 color);
  // Empties the list for a frame of `height` rows (0: height unknown, commands are not binned).
  void clear(int height = 0) {
    commands_.clear();
    rows_.clear();
    for (std::vector<uint32_t>& bin : bins_) bin.clear();
    height_ = height;
  }
  size_t size() const { return commands_.size(); }

  // Draws, in order, every command that touches the target's rows.
  void execute(const RasterTarget& target) const;
  // A target of one block of this many rows (starting at a multiple of it) finds its commands
  // in the block's own list.
  static constexpr int kBinRows = 32;

 private:
  DrawCommand& add(DrawCommand::Kind kind);
  void setRows(DrawCommand& c, float minY, float maxY);
  std::vector<DrawCommand> commands_;
  // Each command's rows side by side, so that a band finds its commands without touching the
  // others.
  struct Rows {
    int begin, end;
  };
  std::vector<Rows> rows_;
  // For each block of kBinRows rows of the frame, the commands that touch it, in order.
  std::vector<std::vector<uint32_t>> bins_;
  int height_ = 0;
};

}  // namespace kestrane
