#pragma once
// Hot reload for `kestrane play`: when a content file changes, the content is checked again and,
// when it loads, the scene being played restarts from the new files; when it does not, the
// error is shown over the picture and the old scene keeps running, untouched.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/content/content_folder.h"

namespace kestrane {

// Tells whether anything in a content folder changed. The frame never walks the folder: on
// Linux the kernel reports changes (inotify); elsewhere a thread of its own compares snapshots
// four times a second. A build without either (the browser's) never reports a change.
class ContentWatch {
 public:
  explicit ContentWatch(std::string dir);
  ~ContentWatch();
  ContentWatch(const ContentWatch&) = delete;
  ContentWatch& operator=(const ContentWatch&) = delete;
  // True when a file was added, removed or changed since the last call that said so.
  bool changed();

 private:
  std::string dir_;
#if defined(__linux__)
  void watchTree(const std::string& dir);
  int fd_ = -1;
  std::map<int, std::string> folders_;  // watch descriptor -> folder
#elif !defined(__EMSCRIPTEN__)
  std::atomic<bool> changed_{false};
  std::atomic<bool> stop_{false};
  std::thread scanner_;
#endif
};

class HotReload {
 public:
  // `restart` runs after the engine was reset for the new content: it sets up whatever the
  // command had hooked into the engine (log echo, rendering), before the scene loads.
  HotReload(std::string dir, std::function<void()> restart);
  ~HotReload();
  // Called between frames; looks for changes a few times a second.
  void poll();

 private:
  void reload();
  std::string dir_;
  std::function<void()> restart_;
  ContentWatch watch_;
  std::unique_ptr<ContentFolder> folder_;  // the content after the first reload
  int64_t frames_ = 0;
  bool pending_ = false;  // a change seen while a scene was being built
};

}  // namespace kestrane
