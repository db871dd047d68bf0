#pragma once
// Audio clips by name: audio/<name>.wav of a content folder, decoded when a scene that names
// them is built and kept for the run, so that playing one never reads a file.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/audio_clip.h"

namespace kestrane {

class AudioClipLibrary {
 public:
  // Decodes the clip once; later calls give the same clip. Null with the reason (naming the
  // file) in `error` when it cannot be read.
  const AudioClip* load(const std::string& contentDir, const std::string& name, std::string& error);
  // Whether load() would give a clip (the same reason in `error` when not), without decoding
  // or keeping it: for content that is checked and dropped.
  bool check(const std::string& contentDir, const std::string& name, std::string& error) const;
  // A clip loaded before, or null.
  const AudioClip* find(const std::string& contentDir, const std::string& name) const;
  static std::string fileOf(const std::string& name) { return "audio/" + name + ".wav"; }

 private:
  std::unordered_map<std::string, std::unordered_map<std::string, std::unique_ptr<AudioClip>>> folders_;
};

// The clips of every content folder the run has used.
AudioClipLibrary& audioClips();

}  // namespace kestrane
