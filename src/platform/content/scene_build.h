#pragma once
// Builds one scene file's objects into the engine's staging area, a share per advance() call:
// every object first (names, hierarchy, tag, layer, active flag, transform), then every
// component, then every component's fields (so paths and component references resolve), then
// the checks that fields left for the end. Nothing runs until the scene manager commits it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/content_context.h"
#include "platform/engine/scene_manager.h"

namespace kestrane {

class SceneBuild : public SceneBuildJob {
 public:
  // `budget` is how many steps (an object, a component, its fields, a check) one advance() takes.
  SceneBuild(std::shared_ptr<const json> doc, std::string file, std::string sceneName,
             const ProjectSettings& settings, std::string contentDir, size_t budget);
  // A build that cannot start: the file was bad. advance() reports it in the log.
  static std::unique_ptr<SceneBuild> failed(std::string sceneName, std::string message);

  // Never throws: bad content is written to the log and the staged objects are dropped, which
  // leaves the new scene empty.
  float advance() override;
  bool built() const override { return done_; }
  // Builds to the end at once; bad content drops the staged objects and throws ContentError.
  void buildAll();
  // From here on the build goes on past bad content, skipping the broken piece, so that
  // buildAll() can tell every error of the scene: errors() lists them, one message each, and the
  // ContentError it throws holds them one a line.
  void gatherErrors() { ctx_->gatherErrors(); }
  const std::vector<std::string>& errors() const { return ctx_->errors(); }
  // Keeps the warnings about content that loads (an action's own set-up check), for warnings().
  void keepWarnings() { ctx_->keepWarnings(); }
  const std::vector<std::string>& warnings() const { return ctx_->warnings(); }
  const std::string& error() const { return error_; }
  // Lets the fields that name scenes be checked against the content's scenes.
  void setSceneCheck(std::function<bool(const std::string&)> exists) { ctx_->setSceneCheck(std::move(exists)); }
  void setSceneNames(std::function<std::vector<std::string>()> names) { ctx_->setSceneNames(std::move(names)); }
  // The build will be dropped, not run: see ContentLoadContext::keepNoResources.
  void keepNoResources() { ctx_->keepNoResources(); }
  // Sprites checked once for every build that shares `checks`.
  void shareSpriteChecks(ContentLoadContext::SpriteChecks* checks) { ctx_->shareSpriteChecks(checks); }
  // The objects made, in file order (parents before children).
  const std::vector<GameObject*>& objects() const { return index_.objects(); }

 private:
  SceneBuild() = default;
  struct ObjectEntry {
    const json* j;
    JsonPath path;
    int parent;  // index into objects_, -1 at the root
    GameObject* made = nullptr;
  };
  struct ComponentEntry {
    size_t object;
    size_t index;  // in the object's components array
    const json* j;
    Component* made = nullptr;
    const TypeInfo* type = nullptr;
  };
  enum class Phase { Read, Objects, Components, Fields, Checks, Done };

  // One share of the work; throws ContentError.
  void work(size_t budget);
  void step(size_t budget);
  void readScene();
  void collectObject(const json& j, JsonPath path, int parent);
  void makeObject(ObjectEntry& e);
  void addComponent(ComponentEntry& c);
  void countAgainstLimits(const TypeInfo& type);
  void makeComponent(ComponentEntry& c);
  void loadFields(ComponentEntry& c);
  void atComponent(const ComponentEntry& c);
  void fail(const std::string& message);
  float share() const;

  std::shared_ptr<const json> doc_;
  std::string sceneName_;
  std::unique_ptr<ContentLoadContext> ctx_;
  size_t budget_ = 0;
  Phase phase_ = Phase::Read;
  std::vector<ObjectEntry> entries_;
  std::vector<ComponentEntry> components_;
  // Components counted against each limit the layers registered, by the limit's name.
  std::map<std::string, size_t> limited_;
  SceneObjectIndex index_;
  size_t next_ = 0;
  size_t steps_ = 0;
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
};

}  // namespace kestrane
