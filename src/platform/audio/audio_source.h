#pragma once
// Plays a clip on its object. The source keeps its own playback time, advanced by frame time,
// so that `isPlaying` and `time` say the same in a headless run as in a window with sound.
#include "platform/audio/audio_output.h"
#include "platform/engine/component.h"
#include "platform/engine/references.h"

namespace kestrane {

class AudioSource final : public Component {
  KESTRANE_TYPE(AudioSource)
 public:
  AudioClipRef clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;
  // Working state, shown in the dump.
  bool isPlaying = false;
  float time = 0;  // seconds into the clip

  AudioSource() { setHooks(kUpdate); }
  // Starts the clip from its beginning; a source without a loaded clip plays nothing.
  void Play();
  void Stop();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  const AudioClip* playing_ = nullptr;
  AudioOutput::VoiceId voice_;
  float volumeHeard_ = 1;
};

}  // namespace kestrane
