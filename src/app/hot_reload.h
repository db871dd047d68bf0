#pragma once
// Hot reload for `kestrane play`: when a content file changes, the content is checked again and,
// when it loads, the scene being played restarts from the new files; when it does not, the
// error is shown over the picture and the old scene keeps running.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/content/content_folder.h"

namespace kestrane {

// The files of a content folder with their sizes and change times.
class ContentWatch {
 public:
  explicit ContentWatch(std::string dir);
  // True when a file was added, removed or changed since the last call that said so.
  bool changed();

 private:
  using Stamp = std::pair<std::filesystem::file_time_type, uintmax_t>;
  std::map<std::string, Stamp> snapshot() const;
  std::string dir_;
  std::map<std::string, Stamp> last_;
};

class HotReload {
 public:
  // `restart` runs after the engine was reset for the new content: it sets up whatever the
  // command had hooked into the engine (log echo, rendering), before the scene loads.
  HotReload(std::string dir, std::function<void()> restart);
  ~HotReload();
  // Called between frames; looks at the files a few times a second.
  void poll();

 private:
  void reload();
  std::string dir_;
  std::function<void()> restart_;
  ContentWatch watch_;
  std::unique_ptr<ContentFolder> folder_;  // the content after the first reload
  int64_t frames_ = 0;
};

}  // namespace kestrane
