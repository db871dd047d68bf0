/*
 * Turns a plane in local space into one affine texture draw, built from three projected corners;
 * the fourth is implied by the map.
 */
#include "platform/render/render_context.h"

namespace kestrane {

void drawPlane(RenderContext& ctx, const Transform& transform, const Texture& texture, const LocalPlane& plane,
               Color tint) {
  // Also keeps the divisions by the extents below away from zero.
  if (plane.extentU <= 0 || plane.extentV <= 0) return;
  const Vector3 position = transform.position();
  const Quaternion rotation = transform.rotation();
  const Vector3 scale = transform.lossyScale();
  auto world = [&](Vector3 local) { return rotation * Vector3::Scale(scale, local) + position; };
  Vector2 o, u, v;
  if (!ctx.view.project(world(plane.origin), o) ||
      !ctx.view.project(world(plane.origin + plane.perTexelU * plane.extentU), u) ||
      !ctx.view.project(world(plane.origin + plane.perTexelV * plane.extentV), v))
    return;
  TextureDraw d;
  d.texture = &texture;
  d.origin = o;
  // Screen pixels per texel: an extentU of 64 that projects 128 pixels to the right gives du = (2,
  // 0).
  d.du = (u - o) / plane.extentU;
  d.dv = (v - o) / plane.extentV;
  d.extentU = plane.extentU;
  d.extentV = plane.extentV;
  d.offsetU = plane.offsetU;
  d.offsetV = plane.offsetV;
  d.wrap = plane.wrap;
  d.tint = tintOf(tint);
  ctx.list.texture(d);
}

}  // namespace kestrane
