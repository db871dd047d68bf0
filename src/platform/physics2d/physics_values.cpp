/*
 * Checks collider sizes and points read from content, and reports a failure with the limit in its
 * text. The size and list checks add the field to the error path themselves; the single-point
 * check adds nothing, so its caller sets the path first.
 */
#include "platform/physics2d/physics_values.h"

#include <box2d/b2_settings.h>

#include <string>

namespace kestrane {

namespace {

std::string extentText() { return std::to_string(static_cast<int>(kMaxShapeExtent)); }

std::string why(bool tooSmall) {
  return tooSmall ? " (a shape without extent touches nothing)" : " (past that the physics cannot work out its mass)";
}

}  // namespace

void checkShapeSize(float v, const char* field, LoadContext& ctx) {
  // Written as a test for good values so that NaN, which fails both comparisons, goes on to the
  // failure; 0 fails too, 10000 passes.
  if (v > 0 && v <= kMaxShapeExtent) return;
  PathStep at(ctx, std::string(field));
  ctx.fail("a " + std::string(field) + " greater than 0 and at most " + extentText() + why(!(v > 0)));
}

void checkShapeSize(Vector2 v, const char* field, LoadContext& ctx) {
  if (v.x > 0 && v.x <= kMaxShapeExtent && v.y > 0 && v.y <= kMaxShapeExtent) return;
  PathStep at(ctx, std::string(field));
  ctx.fail("a " + std::string(field) + " whose sides are greater than 0 and at most " + extentText() +
           why(!(v.x > 0 && v.y > 0)));
}

void checkShapePoint(Vector2 v, LoadContext& ctx) {
  if (std::fabs(v.x) <= kMaxShapeExtent && std::fabs(v.y) <= kMaxShapeExtent) return;
  ctx.fail("a point within " + extentText() + " of the object in each direction");
}

void checkShapePoints(const std::vector<Vector2>& points, size_t wanted, const char* shape, LoadContext& ctx) {
  PathStep at(ctx, std::string("points"));
  for (size_t i = 0; i < points.size(); ++i) {
    PathStep each(ctx, i);
    checkShapePoint(points[i], ctx);
  }
  size_t apart = 0;
  // A point counts only if it lies farther than b2_linearSlop from every earlier one, so repeats
  // add nothing: (0,0), (1,0), (0,0) with 3 wanted ends at 2 and fails.
  for (size_t i = 0; i < points.size() && apart < wanted; ++i) {
    bool distinct = true;
    for (size_t j = 0; j < i && distinct; ++j) distinct = (points[i] - points[j]).magnitude() > b2_linearSlop;
    if (distinct) ++apart;
  }
  if (apart < wanted) ctx.fail(std::string(shape) + " (a shape without extent touches nothing)");
}

}  // namespace kestrane
