#include "platform/audio/register.h"

#include "platform/audio/audio_clip_library.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/describe.h"

namespace kestrane {

void registerAudioTypes() {
  auto& r = TypeRegistry::instance();
  r.add<AudioSource>();
  // Content that names a clip has it read while loading, so that a bad file is a load error.
  r.addResourceLoader("audio", [](const std::string& contentDir, const std::string& name, std::string& error) {
    return audioClips().load(contentDir, name, error) != nullptr;
  });
  // Content that is only checked and then dropped has its clips read but not decoded or kept.
  r.addResourceLoader("audio check", [](const std::string& contentDir, const std::string& name, std::string& error) {
    return audioClips().check(contentDir, name, error);
  });
}

}  // namespace kestrane
