#pragma once
// A decoded sound: samples as floats from -1 to 1, one or two channels interleaved.
#include <cstddef>
#include <string>
#include <vector>

namespace kestrane {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // frames × channels
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  // Seconds.
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0; }
};

// A clip's file is at most this large, and it holds at most this many samples (all channels
// together: a little under three minutes of 48 kHz stereo), so that decoding it takes at most
// 64 MiB.
constexpr size_t kMaxClipFileBytes = 64u << 20;
constexpr size_t kMaxClipSamples = size_t{1} << 24;

// Reads a WAVE file of 8-, 16-, 24- or 32-bit integer or 32-bit float samples, mono or stereo.
// False with the reason in `error` when it cannot.
bool readWav(const std::string& path, AudioClip& out, std::string& error);
// The same from the file's bytes.
bool readWavBytes(const std::string& bytes, AudioClip& out, std::string& error);
// Whether readWav would read the file, with the same reason when not, without decoding it.
bool checkWav(const std::string& path, std::string& error);

}  // namespace kestrane
