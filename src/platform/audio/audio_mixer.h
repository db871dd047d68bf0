#pragma once
// The voices that sound at once and their mixing into stereo frames: what the device's thread
// runs, kept apart from the device so that it can be checked without one.
#include <array>
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace kestrane {

class AudioMixer {
 public:
  static constexpr int kVoices = 32;
  struct Voice {
    const AudioClip* clip = nullptr;
    double position = 0;  // in frames of the clip
    float volume = 1;
    bool loop = false;
    uint32_t token = 0;  // tells a voice's owner whether the voice is still its own
  };
  struct VoiceId {
    int index = -1;
    uint32_t token = 0;
  };

  // Starts a clip `at` seconds in, on a free voice or else on the one nearest its end.
  VoiceId start(const AudioClip* clip, float volume, bool loop, float at);
  void stop(VoiceId id);
  void setVolume(VoiceId id, float volume);
  bool playing(VoiceId id) const;
  void stopAll() { voices_ = {}; }

  // Mixes `frames` stereo frames at `rate` frames a second into `out`, clipped to -1 … 1; a clip
  // of another rate is read between its frames along a straight line.
  void mix(float* out, int frames, int rate);

 private:
  uint32_t nextToken_ = 1;
  std::array<Voice, kVoices> voices_{};
};

}  // namespace kestrane
