/*
 * Joins the mixer to SDL: open starts the device, whose callback mixes on SDL's audio thread,
 * while voice calls from the game reach the same mixer through locked. Without a device those
 * calls do nothing.
 */
#include "platform/audio/audio_output.h"

#include <SDL.h>

#include "platform/engine/engine.h"

namespace kestrane {

// SDL holds the device's lock while it asks for sound.
void mixInto(void* self, unsigned char* stream, int len) {
  auto* out = static_cast<AudioOutput*>(self);
  // A stereo frame is two floats, 8 bytes, so a request for 4096 bytes mixes 512 frames.
  out->mixer_.mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)), out->rate_);
}

template <class F>
void AudioOutput::locked(F&& f) {
  SDL_LockAudioDevice(device_);
  f();
  SDL_UnlockAudioDevice(device_);
}

bool AudioOutput::open() {
  if (device_) return true;
  if (tried_) return false;
  // Set before the attempt, so a failure is warned of once and not tried again.
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine().log.warning(std::string("Audio: no output device (") + SDL_GetError() + "); the game plays silently");
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = mixInto;
  want.userdata = this;
  // The last argument allows no changes, so SDL converts for a device that differs and the
  // callback can count on stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    engine().log.warning(std::string("Audio: no output device (") + SDL_GetError() + "); the game plays silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  // The closed device no longer calls back, so the mixer can be cleared without the lock.
  mixer_.stopAll();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOutput::VoiceId AudioOutput::start(const AudioClip* clip, float volume, bool loop, float at) {
  if (!device_) return {};
  VoiceId id;
  locked([&] { id = mixer_.start(clip, volume, loop, at); });
  return id;
}

void AudioOutput::stop(VoiceId id) {
  if (device_) locked([&] { mixer_.stop(id); });
}

void AudioOutput::setVolume(VoiceId id, float volume) {
  if (device_) locked([&] { mixer_.setVolume(id, volume); });
}

AudioOutput& audioOutput() {
  static AudioOutput output;
  return output;
}

}  // namespace kestrane
