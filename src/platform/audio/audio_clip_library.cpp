#include "platform/audio/audio_clip_library.h"

namespace kestrane {

const AudioClip* AudioClipLibrary::load(const std::string& contentDir, const std::string& name, std::string& error) {
  if (const AudioClip* known = find(contentDir, name)) return known;
  auto clip = std::make_unique<AudioClip>();
  clip->name = name;
  std::string why;
  if (!readWav(contentDir + "/" + fileOf(name), *clip, why)) {
    error = fileOf(name) + ": " + why;
    return nullptr;
  }
  // Reached only after a successful decode, so a failed name leaves no entry and is read again on
  // the next load.
  auto& slot = folders_[contentDir][name];
  slot = std::move(clip);
  return slot.get();
}

bool AudioClipLibrary::check(const std::string& contentDir, const std::string& name, std::string& error) const {
  if (find(contentDir, name)) return true;
  std::string why;
  if (checkWav(contentDir + "/" + fileOf(name), why)) return true;
  error = fileOf(name) + ": " + why;
  return false;
}

const AudioClip* AudioClipLibrary::find(const std::string& contentDir, const std::string& name) const {
  auto folder = folders_.find(contentDir);
  if (folder == folders_.end()) return nullptr;
  auto it = folder->second.find(name);
  return it == folder->second.end() ? nullptr : it->second.get();
}

AudioClipLibrary& audioClips() {
  // Never freed: a program's clips live as long as it does, and freeing megabytes of samples
  // on the way out costs a short command (check) a good share of its time.
  static AudioClipLibrary* const library = new AudioClipLibrary;
  return *library;
}

}  // namespace kestrane
