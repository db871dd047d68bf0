/*
 * Carries the picture options from the command line into the render system: beginRendering sets
 * its switches before the first frame, finishRendering turns them off and writes the PNG.
 */
#include "app/render_options.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <stdexcept>

#include "app/commands.h"
#include "app/physics_debug_view.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"

namespace kestrane {

void addRenderOptions(CLI::App& sub, RenderOptions& o) {
  sub.add_option("--screenshot", o.screenshot, "write the last frame as PNG to FILE")->type_name("FILE");
  sub.add_flag("--debug-draw", o.debugDraw, "draw collider outlines, contact points and casts over the frame");
}

void requireWritable(const std::string& screenshot) {
  // Opening for append tests the path without emptying a picture already there; a missing file is
  // created empty.
  if (!screenshot.empty() && !std::ofstream(screenshot, std::ios::binary | std::ios::app))
    throw UsageError("--screenshot: cannot write " + screenshot);
}

void beginRendering(const RenderOptions& o) {
  requireWritable(o.screenshot);
  RenderSystem& rs = renderSystem();
  // The last frame is the one the last drawing phase saw: draw each as it passes.
  rs.drawEveryFrame = !o.screenshot.empty();
  rs.debugDraw = o.debugDraw;
  if (o.debugDraw) installPhysicsDebugView();
}

void finishRendering(const RenderOptions& o) {
  RenderSystem& rs = renderSystem();
  // Reset before the early return, so that both switches go off with or without a screenshot.
  rs.drawEveryFrame = false;
  rs.debugDraw = false;
  if (o.screenshot.empty()) return;
  std::string error;
  if (!writeScreenshot(o.screenshot, error)) throw std::runtime_error(error);
}

}  // namespace kestrane
