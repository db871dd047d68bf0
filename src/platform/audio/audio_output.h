#pragma once
// The sound the player hears: clips mixed into the default audio device on SDL's audio thread.
// Without an open device (headless runs, or no device to open) starting a voice does nothing;
// audio sources keep their own time either way.
#include "platform/audio/audio_mixer.h"

namespace kestrane {

class AudioOutput {
 public:
  using VoiceId = AudioMixer::VoiceId;

  // Opens the default device once; when there is none, writes one warning and stays silent.
  bool open();
  void close();
  bool isOpen() const { return device_ != 0; }

  // Starts a clip `at` seconds in; an id that plays nothing when the device is not open.
  VoiceId start(const AudioClip* clip, float volume, bool loop, float at);
  void stop(VoiceId id);
  void setVolume(VoiceId id, float volume);

 private:
  friend void mixInto(void* self, unsigned char* stream, int len);
  template <class F>
  void locked(F&& f);
  uint32_t device_ = 0;
  bool tried_ = false;
  int rate_ = 44100;
  AudioMixer mixer_;
};

AudioOutput& audioOutput();

}  // namespace kestrane
