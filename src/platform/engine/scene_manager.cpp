#include "platform/engine/scene_manager.h"

#include "platform/engine/engine.h"

namespace kestrane {

bool SceneManager::LoadScene(const std::string& name) {
  if (!source_ || !source_->hasScene(name)) return false;
  auto job = source_->beginBuild(name);
  while (!job->built()) job->advance();
  activate(name);
  activeSince_ = engine().time.frameCount + 1;  // loaded between frames: the next one is its first
  return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = name;
  if (!source_ || !source_->hasScene(name)) {
    engine().log.error("Scene '" + name + "' couldn't be loaded because it has not been added to the content.");
    op->failed = true;
    return op;  // never done: the load cannot start
  }
  pending_.push_back({op, nullptr});
  return op;
}

// Builds a share of the first pending scene each frame; while it builds, progress runs up to
// 0.9, and it reaches 1 with the done flag when the scene replaces the old one.
void SceneManager::advance() {
  if (pending_.empty()) return;
  Pending& p = pending_.front();
  if (!p.job) p.job = source_->beginBuild(p.op->sceneName);
  float built = p.job->advance();
  p.op->progress = 0.9f * built;
  if (!p.job->built()) return;
  std::shared_ptr<SceneLoadOperation> op = p.op;
  pending_.erase(pending_.begin());
  activate(op->sceneName);
  op->progress = 1;
  op->isDone = true;
}

void SceneManager::activate(const std::string& name) {
  engine().unloadScene();
  active_ = name;
  activeSince_ = engine().time.frameCount;  // during a frame's start: this frame is its first
  engine().time.levelLoadTime = engine().time.time;
  engine().time.timeScale = 1;
  engine().commitStaged();
}

}  // namespace kestrane
