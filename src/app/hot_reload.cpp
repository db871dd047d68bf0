/*
 * Restarts the game on its content folder when something in it changes. A watch gathers changes by
 * the means the platform has: kernel events on Linux, a scanning thread elsewhere, nothing in the
 * browser. poll() asks the watch at intervals and starts a reload, which reads and checks the new
 * content in full before it resets the engine, so a content error leaves the old scene running.
 */
#include "app/hot_reload.h"

#include <chrono>
#include <filesystem>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "platform/engine/engine.h"
#include "platform/fsm/variables.h"
#include "platform/render/render_system.h"

namespace fs = std::filesystem;

namespace kestrane {

#if defined(__linux__)

static constexpr uint32_t kWatched = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                     IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

ContentWatch::ContentWatch(std::string dir) : dir_(std::move(dir)) {
  // Non-blocking, so that the read in changed() returns at once when no events wait instead of
  // holding up the frame.
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ >= 0) watchTree(dir_);
}

ContentWatch::~ContentWatch() {
  if (fd_ >= 0) close(fd_);
}

// inotify watches one folder, not what lies below, hence the recursion. Watching a folder again
// yields the same descriptor, so its entry is only overwritten.
void ContentWatch::watchTree(const std::string& dir) {
  int wd = inotify_add_watch(fd_, dir.c_str(), kWatched | IN_ONLYDIR);
  if (wd < 0) return;
  folders_[wd] = dir;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code kind;
    // Links are not followed, so a link back to a parent cannot make this recurse without end.
    if (it->is_directory(kind) && !it->is_symlink(kind)) watchTree(it->path().string());
  }
}

bool ContentWatch::changed() {
  if (fd_ < 0) return false;
  bool any = false;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN: nothing more
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // Events vary in length: a 16-byte header plus a name field of len bytes, so len 16 puts the
      // next one 32 bytes on.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      any = true;
      // A folder made (or moved in) later is watched too.
      if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len > 0) {
        auto folder = folders_.find(e->wd);
        if (folder != folders_.end()) watchTree(folder->second + "/" + e->name);
      }
      if (e->mask & IN_IGNORED) folders_.erase(e->wd);
    }
  }
  return any;
}

#elif !defined(__EMSCRIPTEN__)

using Stamp = std::pair<fs::file_time_type, uintmax_t>;

static std::map<std::string, Stamp> snapshot(const std::string& dir) {
  std::map<std::string, Stamp> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const auto time = it->last_write_time(fileEc);
    const auto size = it->file_size(fileEc);
    if (!fileEc) files[it->path().string()] = {time, size};
  }
  return files;
}

ContentWatch::ContentWatch(std::string dir) : dir_(std::move(dir)) {
  scanner_ = std::thread([this] {
    auto last = snapshot(dir_);
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      auto now = snapshot(dir_);
      // Comparing the maps catches added and removed files as well as a new time or size.
      if (now != last) changed_ = true;
      last = std::move(now);
    }
  });
}

ContentWatch::~ContentWatch() {
  stop_ = true;
  scanner_.join();
}

// Reads and clears in one step, so a change the scanner reports meanwhile is not lost.
bool ContentWatch::changed() { return changed_.exchange(false); }

#else

ContentWatch::ContentWatch(std::string dir) : dir_(std::move(dir)) {}
ContentWatch::~ContentWatch() = default;
bool ContentWatch::changed() { return false; }

#endif

// watch_ is made from dir_, since the parameter has been moved from by then; dir_ must therefore
// be declared first.
HotReload::HotReload(std::string dir, std::function<void()> restart)
    : dir_(std::move(dir)), restart_(std::move(restart)), watch_(dir_) {}

HotReload::~HotReload() {
  if (folder_ && engine().scenes.source() == folder_.get()) engine().scenes.setSource(nullptr);
}

void HotReload::poll() {
  // A quarter of a second at 60 frames a second; never while a scene is being built, whose
  // staged objects checking the new files would disturb (the change waits for the next look).
  if (++frames_ % 15 != 0) return;
  // changed() comes first so that it is called, and its events drained, even when a change is
  // already pending.
  pending_ = watch_.changed() || pending_;
  if (!pending_ || engine().scenes.loading()) return;
  pending_ = false;
  reload();
}

void HotReload::reload() {
  // The new content is read and checked against globals of its own: the running scene's
  // machines keep pointing at theirs until the new content has loaded in full.
  std::unique_ptr<ContentFolder> next;
  try {
    ScopedGlobalVariables apart;
    next = std::make_unique<ContentFolder>(dir_);
    next->validateAll();
  } catch (const ContentError& e) {
    engine().log.error(std::string("hot reload: not reloaded: ") + e.what());
    renderSystem().notice = std::string("Not reloaded (the old scene keeps running):\n") + e.what();
    return;
  }
  // Read before the reset, while the old scene still stands. A scene that the new content lacks
  // gives way to the project's first.
  const std::string active = engine().scenes.activeScene();
  const std::string scene = next->hasScene(active) ? active : next->project().settings.firstScene;
  folder_ = std::move(next);
  engine().reset();
  applyProject(folder_->project());
  // Must precede LoadScene and point at the new folder: the old one was destroyed when folder_ was
  // assigned.
  engine().scenes.setSource(folder_.get());
  restart_();
  engine().log.info("hot reload: " + scene + " restarted");
  engine().scenes.LoadScene(scene);
}

}  // namespace kestrane
