/*
 * Keeps a component's playback state in step with a voice of the audio output. Play() looks up the
 * loaded clip and starts a voice; Update() then advances the time by itself, never asking the
 * output, and ends or wraps the clip. Disabling and destroying both go through Stop().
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
      .field("clip", &AudioSource::clip, "The clip played (audio/<name>.wav).")
      .field("volume", &AudioSource::volume, "Loudness from 0 to 1.")
      .field("loop", &AudioSource::loop, "On: the clip starts again when it ends.")
      .field("playOnAwake", &AudioSource::playOnAwake, "On: plays as soon as the object is enabled.")
      .field("isPlaying", &AudioSource::isPlaying, kFieldReadOnly, "Working state: whether the clip is playing.")
      .field("time", &AudioSource::time, kFieldReadOnly, "Working state: seconds into the clip.")
      .method("Play", &AudioSource::Play, "Starts the clip from its beginning.")
      .method("Stop", &AudioSource::Stop, "Stops playing.")
      .build();
}

void AudioSource::Play() {
  // Ends the voice of an earlier Play(), whose id would be overwritten below.
  Stop();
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
  // The output's lock is taken only when the volume has changed since it was last passed on.
  if (volume != volumeHeard_) {
    volumeHeard_ = volume;
    audioOutput().setVolume(voice_, volume);
  }
  time += Time::frameDeltaTime();
  // While isPlaying is set, playing_ is a clip with at least one frame, as Play() refuses others.
  const float length = playing_->length();
  if (time < length) return;
  // The overshoot is kept: 2.25 s into a 2 s clip becomes 0.25 s.
  if (loop) time = std::fmod(time, length);
  else Stop();
}

}  // namespace kestrane
