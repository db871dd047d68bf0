#pragma once
// Sprites by name: PNG files in the content's sprites/ folder, loaded on first use and kept,
// and the plain shapes "circle" and "square" that let levels be made without art.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/texture.h"

namespace kestrane {

struct Sprite {
  Texture texture;
  // Texels per world unit: 100 for files, the texture's width for shapes (1 x 1 unit).
  float pixelsPerUnit = 100;
  float worldWidth() const { return texture.width() / pixelsPerUnit; }
  float worldHeight() const { return texture.height() / pixelsPerUnit; }
};

class SpriteLibrary {
 public:
  static constexpr float kFilePixelsPerUnit = 100;

  // Null when there is no such sprite; a missing file is reported once, as a warning.
  const Sprite* find(const std::string& name);
  // Whether the name is a built-in shape or a file of the folder, without loading it.
  static bool exists(const std::string& contentDir, const std::string& name);
  static bool isShape(const std::string& name) { return name == "circle" || name == "square"; }
  // Forgets every sprite (a new content folder, a reset engine).
  void clear() {
    sprites_.clear();
    ++generation_;
  }
  // Grows whenever sprites are forgotten: a remembered sprite of an older generation is gone.
  uint64_t generation() const { return generation_; }
  const std::string& contentDir() const { return contentDir_; }

 private:
  uint64_t generation_ = 0;
  std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites_;
  std::string contentDir_;
};

// The sprites of the content folder the engine runs.
SpriteLibrary& sprites();

// A renderer's memory of the sprite its name found, so that a frame does not look it up again.
class SpriteHandle {
 public:
  const Sprite* get(const std::string& name) const;

 private:
  mutable const Sprite* sprite_ = nullptr;
  mutable std::string name_;
  mutable uint64_t generation_ = ~0ull;
};

}  // namespace kestrane
