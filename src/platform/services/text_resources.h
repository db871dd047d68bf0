#pragma once
// Packaged text resources: <content>/resources/<path>.txt, named by path without extension and
// read as bytes (the game writes them in UTF-8).
#include <cstddef>
#include <string>

namespace kestrane {

// A text resource is at most this large.
constexpr size_t kMaxTextResourceBytes = 16u << 20;

// False when there is no text resource under that path (a folder or a pipe of that name is
// none); false with `error` set when there is one that cannot be read or is too large.
bool loadTextResource(const std::string& path, std::string& bytes, std::string* error = nullptr);

}  // namespace kestrane
