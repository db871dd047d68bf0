#pragma once
// Scene loading: a named scene is built off to the side over several frames, then replaces the
// loaded one (single-scene mode).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/routine.h"

namespace kestrane {

// Builds one scene's objects; provided by the content layer.
class SceneBuildJob {
 public:
  virtual ~SceneBuildJob() = default;
  // Builds a little more; returns the share built so far, 0 to 1.
  virtual float advance() = 0;
  virtual bool built() const = 0;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool hasScene(const std::string& name) const = 0;
  // Objects the job creates are staged until the engine activates them.
  virtual std::unique_ptr<SceneBuildJob> beginBuild(const std::string& name) = 0;
};

class SceneLoadOperation : public AsyncOperation {
 public:
  std::string sceneName;
  bool failed = false;  // the load could not start (no such scene): it is never done
};

class SceneManager {
 public:
  void setSource(SceneSource* s) { source_ = s; }
  SceneSource* source() const { return source_; }
  // Loads at once: the new scene is active when this returns. False when there is no such scene.
  bool LoadScene(const std::string& name);
  // Loads over the coming frames; the operation is done once the new scene has replaced the old.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  const std::string& activeScene() const { return active_; }
  // The number of the active scene's first frame (frames count from 1).
  int64_t activeSinceFrame() const { return activeSince_; }
  // Called by the engine once per frame, before any hook.
  void advance();
  bool loading() const { return !pending_.empty(); }

 private:
  struct Pending {
    std::shared_ptr<SceneLoadOperation> op;
    std::unique_ptr<SceneBuildJob> job;
  };
  void activate(const std::string& name);
  SceneSource* source_ = nullptr;
  std::vector<Pending> pending_;
  std::string active_;
  int64_t activeSince_ = 1;
};

}  // namespace kestrane
