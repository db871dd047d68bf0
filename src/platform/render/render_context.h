#pragma once
// What a renderer draws with: the frame, the camera's view of the world and the frame's lights.
#include "platform/engine/transform.h"
#include "platform/render/camera_view.h"
#include "platform/render/draw_list.h"
#include "platform/render/framebuffer.h"
#include "platform/render/light.h"
#include "platform/render/rasterizer.h"

namespace kestrane {

// Renderers add what they draw to the list; the list is drawn once everything is in it.
struct RenderContext {
  DrawList& list;
  const CameraView& view;
  const Lighting& lighting;
};

// A textured plane in an object's local space: texel (u, v) sits at
// origin + u * perTexelU + v * perTexelV (local units), for u in [0, extentU), v in [0, extentV).
struct LocalPlane {
  Vector3 origin, perTexelU, perTexelV;
  float extentU = 0, extentV = 0;
  float offsetU = 0, offsetV = 0;
  bool wrap = false;
};

// Projects the plane through the object's transform and the camera, and adds it to the list.
void drawPlane(RenderContext& ctx, const Transform& transform, const Texture& texture, const LocalPlane& plane,
               Color tint);

// Per-channel product.
inline Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace kestrane
