// Fuzzes the WAVE reader on the bytes of one file: it says why it cannot read a file, or gives a
// clip within its limits, mono or stereo, every sample a finite number.
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/audio_clip.h"

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AudioClip clip;
  std::string error;
  if (!readWavBytes(std::string(reinterpret_cast<const char*>(data), size), clip, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (clip.channels < 1 || clip.channels > 2 || clip.sampleRate <= 0 || clip.samples.size() > kMaxClipSamples ||
      clip.samples.size() % static_cast<size_t>(clip.channels) != 0)
    std::abort();
  for (float s : clip.samples)
    if (!std::isfinite(s)) std::abort();
  return 0;
}
