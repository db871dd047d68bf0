#pragma once
// Packaged text resources: <content>/resources/<path>.txt, named by path without extension and
// read as bytes (the game writes them in UTF-8).
#include <string>

namespace kestrane {

// False when there is no text resource under that path.
bool loadTextResource(const std::string& path, std::string& bytes);

}  // namespace kestrane
