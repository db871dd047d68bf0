#include "platform/audio/audio_mixer.h"

#include <algorithm>

namespace kestrane {

AudioMixer::VoiceId AudioMixer::start(const AudioClip* clip, float volume, bool loop, float at) {
  if (!clip || clip->frames() == 0) return {};
  int pick = 0;
  double left = 1e300;
  for (int i = 0; i < kVoices; ++i) {
    const Voice& v = voices_[static_cast<size_t>(i)];
    if (!v.clip) {
      pick = i;
      break;
    }
    const double remaining = static_cast<double>(v.clip->frames()) - v.position;
    // Looping voices have no end to be near, so they are passed over; if every voice loops, the
    // first is taken.
    if (!v.loop && remaining < left) {
      left = remaining;
      pick = i;
    }
  }
  Voice& v = voices_[static_cast<size_t>(pick)];
  v = {clip, static_cast<double>(at) * clip->sampleRate, std::clamp(volume, 0.0f, 1.0f), loop, nextToken_++};
  return {pick, v.token};
}

void AudioMixer::stop(VoiceId id) {
  if (id.index < 0) return;
  Voice& v = voices_[static_cast<size_t>(id.index)];
  if (v.token == id.token) v = {};
}

void AudioMixer::setVolume(VoiceId id, float volume) {
  if (id.index < 0) return;
  Voice& v = voices_[static_cast<size_t>(id.index)];
  if (v.token == id.token) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::playing(VoiceId id) const {
  if (id.index < 0) return false;
  const Voice& v = voices_[static_cast<size_t>(id.index)];
  return v.clip && v.token == id.token;
}

void AudioMixer::mix(float* out, int frames, int rate) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    const AudioClip& c = *v.clip;
    const double step = static_cast<double>(c.sampleRate) / rate;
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
      // Between two frames of the clip the sample is drawn on the straight line from one to the
      // next (a loop's last frame leads to its first, a clip's last to silence), so a clip of a
      // lower rate than the device's is not held step by step. A mono clip sounds the same on
      // both sides.
      const size_t frame = static_cast<size_t>(v.position);
      const float along = static_cast<float>(v.position - static_cast<double>(frame));
      const size_t at = frame * ch;
      const bool last = frame + 1 >= c.frames();
      const float* next = last ? (v.loop ? &c.samples[0] : nullptr) : &c.samples[at + ch];
      auto sample = [&](size_t side) {
        const float a = c.samples[at + side], b = next ? next[side] : 0.0f;
        return a + (b - a) * along;
      };
      const float left = sample(0), right = ch == 2 ? sample(1) : left;
      out[2 * f] += left * v.volume;
      out[2 * f + 1] += right * v.volume;
      v.position += step;
    }
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace kestrane
