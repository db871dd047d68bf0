#pragma once
// Draws the user interface over the scene.
#include "platform/render/framebuffer.h"
#include "platform/render/ui_walk.h"

namespace kestrane {

// `pressed` is drawn darker while the pointer holds it down.
void paintUi(Framebuffer& fb, const UiWalk& walk, const Button* pressed);

// A text inside a rectangle: lines break at '\n' and, where a line is wider than the
// rectangle, between words (or inside a word longer than the whole width).
void paintText(Framebuffer& fb, const Text& text, const ScreenRect& rect);

}  // namespace kestrane
