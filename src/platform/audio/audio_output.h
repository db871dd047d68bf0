#pragma once
// The sound the player hears: clips mixed into the default audio device on SDL's audio thread.
// Without an open device (headless runs, or no device to open) starting a voice does nothing;
// audio sources keep their own time either way.
#include <array>
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace kestrane {

class AudioOutput {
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

  // Opens the default device once; when there is none, writes one warning and stays silent.
  bool open();
  void close();
  bool isOpen() const { return device_ != 0; }

  // Starts a clip `at` seconds in; an id that plays nothing when the device is not open.
  VoiceId start(const AudioClip* clip, float volume, bool loop, float at);
  void stop(VoiceId id);
  void setVolume(VoiceId id, float volume);

  // Mixes `frames` stereo frames into `out` (what the device's thread calls; tests call it too).
  void mix(float* out, int frames);
  int deviceRate() const { return rate_; }
  void setDeviceRate(int rate) { rate_ = rate; }
  const Voice& voice(int i) const { return voices_[static_cast<size_t>(i)]; }

 private:
  template <class F>
  void locked(F&& f);
  uint32_t device_ = 0;
  bool tried_ = false;
  int rate_ = 44100;
  uint32_t nextToken_ = 1;
  std::array<Voice, kVoices> voices_{};
};

AudioOutput& audioOutput();

}  // namespace kestrane
