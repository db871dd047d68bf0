#include "platform/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/engine.h"

namespace kestrane {

namespace {

void callback(void* self, Uint8* stream, int len) {
  static_cast<AudioOutput*>(self)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

template <class F>
void AudioOutput::locked(F&& f) {
  if (device_) SDL_LockAudioDevice(device_);
  f();
  if (device_) SDL_UnlockAudioDevice(device_);
}

bool AudioOutput::open() {
  if (device_) return true;
  if (tried_) return false;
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
  want.callback = callback;
  want.userdata = this;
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
  voices_ = {};
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOutput::VoiceId AudioOutput::start(const AudioClip* clip, float volume, bool loop, float at) {
  if (!device_ || !clip || clip->frames() == 0) return {};
  VoiceId id;
  locked([&] {
    // A free voice, else the one nearest its end.
    int pick = 0;
    double left = 1e300;
    for (int i = 0; i < kVoices; ++i) {
      const Voice& v = voices_[static_cast<size_t>(i)];
      if (!v.clip) {
        pick = i;
        break;
      }
      double remaining = static_cast<double>(v.clip->frames()) - v.position;
      if (!v.loop && remaining < left) {
        left = remaining;
        pick = i;
      }
    }
    Voice& v = voices_[static_cast<size_t>(pick)];
    v = {clip, static_cast<double>(at) * clip->sampleRate, std::clamp(volume, 0.0f, 1.0f), loop, nextToken_++};
    id = {pick, v.token};
  });
  return id;
}

void AudioOutput::stop(VoiceId id) {
  if (id.index < 0 || !device_) return;
  locked([&] {
    Voice& v = voices_[static_cast<size_t>(id.index)];
    if (v.token == id.token) v = {};
  });
}

void AudioOutput::setVolume(VoiceId id, float volume) {
  if (id.index < 0 || !device_) return;
  locked([&] {
    Voice& v = voices_[static_cast<size_t>(id.index)];
    if (v.token == id.token) v.volume = std::clamp(volume, 0.0f, 1.0f);
  });
}

void AudioOutput::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    const AudioClip& c = *v.clip;
    const double step = static_cast<double>(c.sampleRate) / rate_;
    const double end = static_cast<double>(c.frames());
    const size_t ch = static_cast<size_t>(c.channels);
    for (int f = 0; f < frames; ++f) {
      if (v.position >= end) {
        if (!v.loop) {
          v = {};
          break;
        }
        v.position -= end;
      }
      const size_t at = static_cast<size_t>(v.position) * ch;
      const float left = c.samples[at], right = ch == 2 ? c.samples[at + 1] : left;
      out[2 * f] += left * v.volume;
      out[2 * f + 1] += right * v.volume;
      v.position += step;
    }
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

AudioOutput& audioOutput() {
  static AudioOutput output;
  return output;
}

}  // namespace kestrane
