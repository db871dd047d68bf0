#pragma once
// The loader's side of a field codec's questions: which file and JSON path it is reading, which
// objects, layers, tags, sprites and clips exist, and the checks left for the end of the scene.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/json_path.h"
#include "platform/engine/describe.h"
#include "platform/engine/engine.h"

namespace kestrane {

// The objects of one scene by path, for references from fields.
class SceneObjectIndex {
 public:
  void add(GameObject* o) { objects_.push_back(o); }
  // Call once every object exists and has its final name and parent.
  void build();
  const std::vector<GameObject*>& objects() const { return objects_; }
  // Every object whose path is exactly `path`.
  const std::vector<GameObject*>* find(const std::string& path) const;
  // What a designer might have meant: the children of the longest prefix that names one object.
  std::string hint(const std::string& path) const;

 private:
  std::vector<GameObject*> objects_;
  std::unordered_map<std::string, std::vector<GameObject*>> byPath_;
};

class ContentLoadContext : public LoadContext {
 public:
  // `settings` gives the layers and tags; `contentDir` the sprites and audio clips.
  ContentLoadContext(std::string file, const ProjectSettings& settings, std::string contentDir);

  [[noreturn]] void fail(const std::string& expected) override;
  void enter(const std::string& key) override { path_.push(key); }
  void enter(size_t index) override { path_.push(index); }
  void leave() override { path_.pop(); }
  GameObject* resolvePath(const std::string& path) override;
  int layerByName(const std::string& name) override;
  bool tagExists(const std::string& tag) override;
  bool spriteExists(const std::string& name) override;
  bool audioExists(const std::string& name) override;
  std::string checkSprite(const std::string& name) override;
  std::string loadAudioClip(const std::string& name) override;
  bool sceneExists(const std::string& name) override { return !sceneExists_ || sceneExists_(name); }
  void setSceneCheck(std::function<bool(const std::string&)> exists) { sceneExists_ = std::move(exists); }
  GameObject* currentObject() override { return current_; }
  void defer(std::function<void()> check) override;
  std::vector<std::string> spriteNames() override;
  std::vector<std::string> audioNames() override;
  std::vector<std::string> sceneNames() override { return sceneNames_ ? sceneNames_() : std::vector<std::string>{}; }
  void setSceneNames(std::function<std::vector<std::string>()> names) { sceneNames_ = std::move(names); }
  std::vector<std::string> tagNames() override { return settings_.tags; }

  // Gathers every error of the scene instead of stopping at the first (see attempt()).
  void gatherErrors() { gather_ = true; }
  bool gathersErrors() const override { return gather_; }
  void keep(const std::string& message) override;
  std::string located(const std::string& expected) const override;
  const std::vector<std::string>& errors() const { return errors_; }
  // Keeps the warnings about content that loads, each "file: path: text", once each.
  void keepWarnings() { keepWarnings_ = true; }
  bool keepsWarnings() const override { return keepWarnings_; }
  void warn(const std::string& text) override;
  const std::vector<std::string>& warnings() const { return warnings_; }

  const std::string& file() const { return file_; }
  const ProjectSettings& settings() const { return settings_; }
  JsonPath& path() { return path_; }
  void setPath(JsonPath p) { path_ = std::move(p); }
  void setObjects(const SceneObjectIndex* index) { objects_ = index; }
  // The scene document being read: messages name the object, machine and state of their path.
  void setDocument(const nlohmann::json* scene) { document_ = scene; }
  void setCurrentObject(GameObject* o) { current_ = o; }
  // What checkSprite found, by sprite name ("" when it can be drawn): kept by the context itself
  // unless the builds of one content folder share theirs, so that a sprite many scenes name is
  // decoded once.
  using SpriteChecks = std::unordered_map<std::string, std::string>;
  // The build is checked and then dropped (validate, check): resources are read and checked
  // as a build that runs reads them, but nothing is kept of them.
  void keepNoResources() { keepNoResources_ = true; }
  void shareSpriteChecks(SpriteChecks* checks) { spriteChecks_ = checks; }
  // Runs the deferred checks in the order they were deferred, each at its own JSON path.
  // Returns false once `budget` checks ran and more wait.
  bool runDeferred(size_t& budget);
  size_t deferredCount() const { return deferred_.size(); }

 private:
  // fail() without the virtual call, so that the compiler sees it never returns.
  [[noreturn]] void raise(const std::string& expected) const;
  struct Deferred {
    JsonPath path;
    GameObject* object;
    void* machine;
    std::function<void()> check;
  };
  std::string file_;
  const ProjectSettings& settings_;
  std::string contentDir_;
  JsonPath path_;
  const SceneObjectIndex* objects_ = nullptr;
  const nlohmann::json* document_ = nullptr;
  GameObject* current_ = nullptr;
  std::vector<Deferred> deferred_;
  std::function<bool(const std::string&)> sceneExists_;
  std::function<std::vector<std::string>()> sceneNames_;
  bool gather_ = false;
  std::vector<std::string> errors_;
  bool keepWarnings_ = false;
  std::vector<std::string> warnings_;
  size_t nextDeferred_ = 0;
  bool keepNoResources_ = false;
  SpriteChecks ownSpriteChecks_;
  SpriteChecks* spriteChecks_ = &ownSpriteChecks_;
};

// A name for a sprite or clip file: no folder steps out of the content folder.
bool safeResourceName(const std::string& name);

}  // namespace kestrane
