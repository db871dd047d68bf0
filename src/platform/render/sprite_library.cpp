/*
 * Finds sprites by name, making the shapes in memory and reading the others from PNG files. The
 * library owns the sprites; a SpriteHandle keeps a bare pointer to one and goes back to the
 * library when the name, the generation or the content folder has changed.
 */
#include "platform/render/sprite_library.h"

#include <filesystem>

#include "platform/engine/engine.h"

namespace kestrane {

static constexpr int kShapeTexels = 256;

static std::string spritePath(const std::string& contentDir, const std::string& name) {
  return contentDir + "/sprites/" + name + ".png";
}

bool SpriteLibrary::exists(const std::string& contentDir, const std::string& name) {
  if (isShape(name)) return true;
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(spritePath(contentDir, name), ec);
}

static std::unique_ptr<Sprite> load(const std::string& contentDir, const std::string& name) {
  auto s = std::make_unique<Sprite>();
  if (name == "circle" || name == "square") {
    s->texture = name == "circle" ? Texture::circle(kShapeTexels) : Texture::square(kShapeTexels);
    s->pixelsPerUnit = kShapeTexels;
    return s;
  }
  Image image;
  std::string error;
  if (!readPng(spritePath(contentDir, name), image, error) || !Texture::fromImage(image, s->texture)) {
    engine().log.warning("Missing sprite: " + name + " (" + spritePath(contentDir, name) + ": " + error + ")");
    return nullptr;
  }
  s->pixelsPerUnit = SpriteLibrary::kFilePixelsPerUnit;
  return s;
}

const Sprite* SpriteLibrary::find(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string& dir = engine().settings.contentDir;
  if (dir != contentDir_) {
    // The remembered names belong to the old folder, and clearing also raises the generation that
    // handles compare.
    clear();
    contentDir_ = dir;
  }
  auto it = sprites_.find(name);
  // A failed load is stored as null, so a missing file is neither read nor reported again until
  // the library is cleared.
  if (it == sprites_.end()) it = sprites_.emplace(name, load(dir, name)).first;
  return it->second.get();
}

const Sprite* SpriteHandle::get(const std::string& name) const {
  SpriteLibrary& library = sprites();
  // The folder is compared too, because the library notices a new one only inside find().
  if (generation_ != library.generation() || name != name_ || engine().settings.contentDir != library.contentDir()) {
    sprite_ = library.find(name);
    name_ = name;
    // Read after find(), which may itself have raised it.
    generation_ = library.generation();
  }
  return sprite_;
}

SpriteLibrary& sprites() {
  static SpriteLibrary library;
  return library;
}

}  // namespace kestrane
