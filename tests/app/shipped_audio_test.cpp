// The shipped sounds as numbers: none reaches full scale, none is silent, and every music loop
// is a small mono file that runs from its end into its start, through the mixer, with a step no
// larger than most steps inside it (a loop cut at a random place fails this more often than not).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

namespace kestrane::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> shippedClips() {
  std::vector<fs::path> clips;
  for (const auto& e : fs::directory_iterator(fs::path(KESTRANE_CONTENT_DIR) / "audio"))
    if (e.path().extension() == ".wav") clips.push_back(e.path());
  std::sort(clips.begin(), clips.end());
  return clips;
}

AudioClip load(const fs::path& file) {
  AudioClip clip;
  std::string error;
  EXPECT_TRUE(readWav(file.string(), clip, error)) << file << ": " << error;
  return clip;
}

TEST(ShippedAudio, EveryClipIsHeardAndNoneClips) {
  const std::vector<fs::path> clips = shippedClips();
  ASSERT_GE(clips.size(), 21u);
  for (const fs::path& file : clips) {
    const AudioClip clip = load(file);
    float peak = 0;
    double power = 0;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s)), power += static_cast<double>(s) * s;
    const double rms = std::sqrt(power / static_cast<double>(std::max<size_t>(1, clip.samples.size())));
    EXPECT_LT(peak, 0.95f) << file;  // headroom left for the mix
    EXPECT_GT(rms, 0.03) << file;    // louder than -30 dB on average
  }
}

TEST(ShippedAudio, MusicLoopsAreSmallAndJoinWithoutAJump) {
  int loops = 0;
  for (const fs::path& file : shippedClips()) {
    if (file.filename().string().rfind("music_", 0) != 0) continue;
    ++loops;
    const AudioClip clip = load(file);
    EXPECT_EQ(clip.channels, 1) << file;
    EXPECT_LE(clip.sampleRate, 22050) << file;
    EXPECT_GE(clip.length(), 8.0f) << file;
    EXPECT_LE(clip.length(), 20.0f) << file;

    // Twice round the loop through the mixer at the clip's own rate: the step from the last
    // frame into the first must be an ordinary one, below nine in ten steps within the clip.
    AudioMixer mixer;
    mixer.start(&clip, 1, true, 0);
    const int frames = static_cast<int>(clip.frames());
    std::vector<float> out(static_cast<size_t>(4 * frames));
    mixer.mix(out.data(), 2 * frames, clip.sampleRate);
    std::vector<float> steps;
    for (int i = 1; i < frames; ++i)
      steps.push_back(std::fabs(out[2 * static_cast<size_t>(i)] - out[2 * static_cast<size_t>(i - 1)]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 9 / 10), steps.end());
    const float ordinary = steps[steps.size() * 9 / 10];
    const float seam = std::fabs(out[2 * static_cast<size_t>(frames)] - out[2 * static_cast<size_t>(frames - 1)]);
    EXPECT_LE(seam, ordinary) << file;
    EXPECT_FLOAT_EQ(out[2 * static_cast<size_t>(frames)], clip.samples[0]) << file;  // the loop went on
  }
  EXPECT_GE(loops, 5);
}

}  // namespace
}  // namespace kestrane
