/*
 * Plays the game's sound through one SDL device, with SDL's functions reached by pointers bound at
 * run time. Once open() succeeds, SDL's audio thread pulls stereo float frames through mixInto(),
 * while the game's calls change the same mixer's voices inside locked(). Before that, and after
 * close(), starting, stopping or setting a volume returns without reaching the mixer.
 */
#include "platform/audio/audio_output.h"

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/engine/system_library.h"

namespace kestrane {

namespace {

// SDL, opened by the first sound device: a command that plays no sound never loads it.
struct SdlSound {
  SystemLibrary library{"libSDL2-2.0.so.0"};
  decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
  decltype(&::SDL_GetError) GetError = nullptr;
  decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&::SDL_LockAudioDevice) LockAudioDevice = nullptr;
  decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&::SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
  SdlSound() {
    library.bind(CloseAudioDevice, "SDL_CloseAudioDevice");
    library.bind(GetError, "SDL_GetError");
    library.bind(InitSubSystem, "SDL_InitSubSystem");
    library.bind(LockAudioDevice, "SDL_LockAudioDevice");
    library.bind(OpenAudioDevice, "SDL_OpenAudioDevice");
    library.bind(PauseAudioDevice, "SDL_PauseAudioDevice");
    library.bind(QuitSubSystem, "SDL_QuitSubSystem");
    library.bind(UnlockAudioDevice, "SDL_UnlockAudioDevice");
  }
};

const SdlSound& sound() {
  static const SdlSound s;
  return s;
}

}  // namespace

// SDL holds the device's lock while it asks for sound.
void mixInto(void* self, unsigned char* stream, int len) {
  auto* out = static_cast<AudioOutput*>(self);
  // SDL counts the buffer in bytes, and a stereo frame is two floats, 8 bytes: a 4096-byte buffer
  // asks for 512 frames.
  out->mixer_.mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)), out->rate_);
}

template <class F>
void AudioOutput::locked(F&& f) {
  // The callback cannot run between lock and unlock, so mix() never reads a voice that start() or
  // stop() has half written.
  sound().LockAudioDevice(device_);
  f();
  sound().UnlockAudioDevice(device_);
}

bool AudioOutput::open() {
  if (device_) return true;
  // A failed attempt is not repeated, so the warning is written once however often this is called.
  if (tried_) return false;
  tried_ = true;
  // This comes before the first call through a bound pointer.
  if (!sound().library.loaded()) {
    engine().log.warning("Audio: no output device (" + sound().library.error() + "); the game plays silently");
    return false;
  }
  if (sound().InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine().log.warning(std::string("Audio: no output device (") + sound().GetError() + "); the game plays silently");
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = mixInto;
  want.userdata = this;
  // The last 0 allows SDL no change of format: it converts for the hardware itself, so mixInto()
  // can count on stereo floats.
  device_ = sound().OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    engine().log.warning(std::string("Audio: no output device (") + sound().GetError() + "); the game plays silently");
    sound().QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The device opens paused, so the rate is in place before the callback first reads it.
  rate_ = have.freq;
  sound().PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::close() {
  if (!device_) return;
  // Closing ends the callback, so the voices can then be cleared without the lock.
  sound().CloseAudioDevice(device_);
  device_ = 0;
  mixer_.stopAll();
  sound().QuitSubSystem(SDL_INIT_AUDIO);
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
