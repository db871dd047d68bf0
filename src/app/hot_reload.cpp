/*
 * Polls the content folder between frames and restarts the scene when its files change.
 * ContentWatch compares a snapshot of times and sizes with the last one. HotReload loads and
 * checks a new folder beside the old, and only a good one replaces it, followed by engine reset,
 * project settings, scene source, restart hook and scene load, in that order.
 */
#include "app/hot_reload.h"

#include "platform/engine/engine.h"
#include "platform/render/render_system.h"

namespace fs = std::filesystem;

namespace kestrane {

// snapshot() reads dir_, so dir_ has to stay declared before last_.
ContentWatch::ContentWatch(std::string dir) : dir_(std::move(dir)), last_(snapshot()) {}

std::map<std::string, ContentWatch::Stamp> ContentWatch::snapshot() const {
  std::map<std::string, Stamp> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const auto time = it->last_write_time(fileEc);
    const auto size = it->file_size(fileEc);
    if (!fileEc) files[it->path().string()] = {time, size};
  }
  return files;
}

bool ContentWatch::changed() {
  auto now = snapshot();
  if (now == last_) return false;
  // Remembered even if the reload then fails, so one bad save is reported once and not at each
  // poll.
  last_ = std::move(now);
  return true;
}

HotReload::HotReload(std::string dir, std::function<void()> restart)
    : dir_(std::move(dir)), restart_(std::move(restart)), watch_(dir_) {}

HotReload::~HotReload() {
  if (folder_ && engine().scenes.source() == folder_.get()) engine().scenes.setSource(nullptr);
}

// changed() stands last in the condition because it forgets the difference it reports: a change
// met while a scene loads at frame 30 is still found at frame 45.
void HotReload::poll() {
  // A quarter of a second at 60 frames a second; never while a scene is being built, whose
  // staged objects checking the new files would disturb.
  if (++frames_ % 15 != 0 || engine().scenes.loading() || !watch_.changed()) return;
  reload();
}

void HotReload::reload() {
  std::unique_ptr<ContentFolder> next;
  try {
    next = std::make_unique<ContentFolder>(dir_);
    next->validateAll();
  } catch (const ContentError& e) {
    engine().log.error(std::string("hot reload: not reloaded: ") + e.what());
    renderSystem().notice = std::string("Not reloaded (the old scene keeps running):\n") + e.what();
    return;
  }
  // Copied before the reset; a scene that the new files no longer have gives way to the project's
  // first scene.
  const std::string active = engine().scenes.activeScene();
  const std::string scene = next->hasScene(active) ? active : next->project().settings.firstScene;
  folder_ = std::move(next);
  engine().reset();
  applyProject(folder_->project());
  engine().scenes.setSource(folder_.get());
  restart_();
  engine().log.info("hot reload: " + scene + " restarted");
  engine().scenes.LoadScene(scene);
}

}  // namespace kestrane
