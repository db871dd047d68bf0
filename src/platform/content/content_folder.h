#pragma once
// A content folder: project.json and scenes/<Name>.json. It is the engine's scene source: scene
// loading builds from the documents read and checked here.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/project_file.h"
#include "platform/content/scene_build.h"
#include "platform/engine/scene_manager.h"

namespace kestrane {

class ContentFolder : public SceneSource {
 public:
  // Reads project.json and lists the scenes; bad content throws ContentError.
  explicit ContentFolder(std::string dir);

  const std::string& dir() const { return dir_; }
  const Project& project() const { return project_; }
  // Scene names, sorted.
  const std::vector<std::string>& sceneNames() const { return names_; }
  std::string sceneFile(const std::string& name) const { return dir_ + "/scenes/" + name + ".json"; }

  bool hasScene(const std::string& name) const override;
  std::unique_ptr<SceneBuildJob> beginBuild(const std::string& name) override;
  // The same build, for callers that want the objects it made (it stays staged until committed
  // or discarded). Throws ContentError when the file cannot be read.
  std::unique_ptr<SceneBuild> startBuild(const std::string& name);

  // Builds the scene into staging and drops it again: ContentError when it is bad.
  void validate(const std::string& name);
  void validateAll();
  // Builds the scene as validate() does, but on past bad content: every error of the scene, one
  // message each (file, JSON path, what was expected), or none when it loads. When it loads,
  // `warnings` (if given) receives what its actions' own set-up checks say, "file: path: text".
  std::vector<std::string> check(const std::string& name, std::vector<std::string>* warnings = nullptr);

  // The scene's file as read; each file is read once: a scene loaded during the run is the
  // document that was checked. ContentError when it cannot be read.
  std::shared_ptr<const json> document(const std::string& name);

  // Steps of building per frame of an asynchronous load.
  void setBuildBudget(size_t steps) { budget_ = steps; }

 private:
  std::string dir_;
  Project project_;
  std::vector<std::string> names_;
  std::map<std::string, std::shared_ptr<const json>> documents_;
  // The folder's files do not change under it (a reload reads a new folder): what a sprite
  // check found holds for every scene.
  ContentLoadContext::SpriteChecks spriteChecks_;
  size_t budget_ = 200;
};

}  // namespace kestrane
