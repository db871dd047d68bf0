// The browser's form of the audio output: a Web Audio context pulls the mix from the game in
// blocks on the page's one thread, so no lock is needed. Browsers start a context suspended
// until the player touches the page; the first touch, click or key resumes it.
#include <emscripten.h>

#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/engine/engine.h"

namespace kestrane {

namespace {
constexpr int kBlockFrames = 1024;
std::vector<float> block(2 * kBlockFrames);
}  // namespace

void mixInto(void* self, unsigned char* stream, int len) {
  auto* out = static_cast<AudioOutput*>(self);
  out->mixer_.mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)), out->rate_);
}

}  // namespace kestrane

extern "C" EMSCRIPTEN_KEEPALIVE float* kestrane_audio_mix(int frames) {
  using namespace kestrane;
  if (frames > kBlockFrames) frames = kBlockFrames;
  mixInto(&audioOutput(), reinterpret_cast<unsigned char*>(block.data()), frames * 2 * static_cast<int>(sizeof(float)));
  return block.data();
}

// Returns the context's sample rate, 0 when the browser has no Web Audio.
EM_JS(int, kestrane_audio_open, (int blockFrames), {
  var AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return 0;
  var ctx = new AC();
  var node = ctx.createScriptProcessor(blockFrames, 0, 2);
  node.onaudioprocess = function(e) {
    var l = e.outputBuffer.getChannelData(0), r = e.outputBuffer.getChannelData(1);
    var n = l.length;
    var p = Module._kestrane_audio_mix(n) >> 2;
    var mix = HEAPF32.subarray(p, p + 2 * n);
    for (var i = 0; i < n; i++) { l[i] = mix[2 * i]; r[i] = mix[2 * i + 1]; }
  };
  node.connect(ctx.destination);
  var resume = function() { if (ctx.state !== "running") ctx.resume(); };
  ["touchend", "mousedown", "pointerup", "keydown", "click"].forEach(function(t) {
    document.addEventListener(t, resume, true);
  });
  Module.kestraneAudio = ctx;
  return ctx.sampleRate;
});

EM_JS(void, kestrane_audio_close, (), {
  if (Module.kestraneAudio) Module.kestraneAudio.close();
  Module.kestraneAudio = null;
});

namespace kestrane {

bool AudioOutput::open() {
  if (device_) return true;
  if (tried_) return false;
  tried_ = true;
  const int rate = kestrane_audio_open(kBlockFrames);
  if (rate <= 0) {
    engine().log.warning("Audio: no output device (the browser has no Web Audio); the game plays silently");
    return false;
  }
  rate_ = rate;
  device_ = 1;
  return true;
}

void AudioOutput::close() {
  if (!device_) return;
  kestrane_audio_close();
  device_ = 0;
  mixer_.stopAll();
}

template <class F>
void AudioOutput::locked(F&& f) {
  f();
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
