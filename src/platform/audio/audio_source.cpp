/*
 * Runs playback on two tracks: the source's own clock, which Update advances and which decides
 * when a clip ends, and a voice in the audio output, which only makes it heard. Play and Stop set
 * both together, and enabling, disabling and destroying go through them.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_clip_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace kestrane {

KESTRANE_DESCRIBE(AudioSource, Component) {
  return b.doc("Plays an audio clip on its object; keeps its playback time and whether it plays, with or without a sound device.")
      .base(Component::Type())
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("isPlaying", &AudioSource::isPlaying, kFieldReadOnly)
      .field("time", &AudioSource::time, kFieldReadOnly)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop)
      .build();
}

void AudioSource::Play() {
  Stop();
  // This only looks the clip up, so it must have been loaded beforehand; otherwise the source
  // stays stopped.
  playing_ = clip.isNone() ? nullptr : audioClips().find(engine().settings.contentDir, clip.name);
  if (!playing_ || playing_->frames() == 0) {
    playing_ = nullptr;
    return;
  }
  isPlaying = true;
  time = 0;
  volumeHeard_ = volume;
  voice_ = audioOutput().start(playing_, volume, loop, 0);
}

void AudioSource::Stop() {
  // A default id has index -1, which the mixer ignores, so a repeated Stop does nothing more.
  audioOutput().stop(voice_);
  voice_ = {};
  playing_ = nullptr;
  isPlaying = false;
  time = 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  if (!isPlaying) return;
  if (volume != volumeHeard_) {
    volumeHeard_ = volume;
    audioOutput().setVolume(voice_, volume);
  }
  time += Time::frameDeltaTime();
  const float length = playing_->length();
  if (time < length) return;
  // With a 2 second clip, 2.5 becomes 0.5; a long frame that spans several loops wraps too.
  if (loop) time = std::fmod(time, length);
  else Stop();
}

}  // namespace kestrane
