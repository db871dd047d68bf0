#pragma once
// A notice over the whole picture, above the user interface: what the play window shows when
// edited content could not be reloaded.
#include <string>

#include "platform/render/framebuffer.h"

namespace kestrane {

// Draws `text` (lines split at '\n', long lines wrapped) in a dark red band at the top.
void paintNotice(Framebuffer& fb, const std::string& text);

}  // namespace kestrane
