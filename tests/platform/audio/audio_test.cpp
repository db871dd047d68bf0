// Clips read from WAVE files, and sources that keep their playback time without a device.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/audio/audio_clip_library.h"
#include "platform/audio/audio_source.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane {
namespace {

// A WAVE file of 16-bit samples.
std::string wav16(int rate, int channels, const std::vector<int16_t>& samples) {
  // Gives the low n bytes of v, lowest first, as WAVE files store numbers: le(8000, 2) is 0x40
  // 0x1F, since 8000 is 0x1F40.
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i) & 0xff);
    return s;
  };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  // The header is 44 bytes long, and the RIFF size counts what follows its own field: 4 for
  // "WAVE", 24 for the format chunk and 8 for the data chunk's header make 36, plus the samples.
  // Tests patch fields at fixed offsets: format tag at 20, channels at 22, bits per sample at 34,
  // and the data size in the last four bytes of an empty file. A change of layout breaks them.
  std::string out = "RIFF" + le(36 + bytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(static_cast<uint32_t>(channels), 2) +
                    le(static_cast<uint32_t>(rate), 4) + le(static_cast<uint32_t>(rate * channels * 2), 4) +
                    le(static_cast<uint32_t>(channels * 2), 2) + le(16, 2) + "data" + le(bytes, 4);
  for (int16_t s : samples) out += le(static_cast<uint16_t>(s), 2);
  return out;
}

TEST(AudioClips, AWaveFileIsDecodedToFloats) {
  test::TempContent c;
  c.write("audio/beep.wav", wav16(8000, 2, {0, 16384, -32768, 32767}));
  std::string error;
  const AudioClip* clip = audioClips().load(c.dir(), "beep", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 8000);
  EXPECT_EQ(clip->frames(), 2u);
  // 16-bit samples are divided by 32768, so the lowest value gives exactly -1 and the highest
  // stays just below 1. Four samples in two channels make two frames.
  EXPECT_EQ(clip->samples, (std::vector<float>{0, 0.5f, -1, 32767.0f / 32768.0f}));
  // load() keeps the clip, and find() hands out the same object.
  EXPECT_EQ(audioClips().find(c.dir(), "beep"), clip);
}

// Every sample width reads as the same fraction of full scale: the widths of integers, unsigned
// 8-bit around 128, and floats as they are.
TEST(AudioClips, EverySampleWidthIsDecoded) {
  struct Case {
    const char* name;
    uint16_t tag, bits;
    std::string data;
    std::vector<float> samples;
  };
  // Bytes are lowest first. In 8 bits, 0xC0 is 192, and (192 - 128) / 128 = 0.5. In 24 bits, 00 00
  // 40 is 0x400000, half of 2^23, and FF FF FF is -1, the smallest step below zero. The lengths
  // are given because the data holds zero bytes, at which a plain C string would end.
  const Case cases[] = {
      {"eight", 1, 8, std::string("\x80\xc0\x00\xff", 4), {0, 0.5f, -1, 127.0f / 128.0f}},
      {"sixteen", 1, 16, std::string("\x00\x40\x00\x80", 4), {0.5f, -1}},
      {"twentyfour", 1, 24, std::string("\x00\x00\x40\xff\xff\xff", 6), {0.5f, -1.0f / 8388608.0f}},
      {"thirtytwo", 1, 32, std::string("\x00\x00\x00\xc0", 4), {-0.5f}},
      {"float", 3, 32, std::string("\x00\x00\x40\x3f\x00\x00\x80\xbf", 8), {0.75f, -1}},
  };
  test::TempContent c;
  for (const Case& k : cases) {
    // Starts from a header without samples, so its last four bytes are the data size that the loop
    // below fills in.
    std::string file = wav16(8000, 1, {});
    file.replace(20, 2, std::string(1, static_cast<char>(k.tag)) + '\0');
    // The byte rate and block size keep their 16-bit values, so the expected samples come out only
    // if the reader goes by the bits per sample.
    file.replace(34, 2, std::string(1, static_cast<char>(k.bits)) + '\0');
    for (int i = 0; i < 4; ++i) file[file.size() - 4 + i] = static_cast<char>(k.data.size() >> (8 * i));
    c.write(std::string("audio/") + k.name + ".wav", file + k.data);
    std::string error;
    const AudioClip* clip = audioClips().load(c.dir(), k.name, error);
    ASSERT_NE(clip, nullptr) << k.name << ": " << error;
    EXPECT_EQ(clip->samples, k.samples) << k.name;
  }
}

TEST(AudioClips, ErrorsNameTheFileAndTheReason) {
  test::TempContent c;
  c.write("audio/text.wav", "not a sound at all");
  std::string six = wav16(8000, 1, {1, 2});
  // Offset 22 is the low byte of the channel count.
  six.replace(22, 1, "\x06");
  c.write("audio/six.wav", six);
  std::string none = six;
  // Built by count, because the literal "\0" would convert to an empty string and the replacement
  // would remove the byte, shifting the rest of the file.
  none.replace(22, 1, std::string(1, '\0'));
  c.write("audio/none.wav", none);
  std::filesystem::create_directories(c.path("audio/folder.wav"));
  // Two 32-bit float samples, the second not a number.
  std::string nan = wav16(8000, 1, {0, 0, 0, 0});
  nan.replace(20, 2, std::string("\x03\x00", 2));  // format tag: float
  nan.replace(34, 2, std::string("\x20\x00", 2));  // 32 bits
  // Lowest byte first, this is 0x7FC00000, a quiet NaN. The eight data bytes are two floats, and
  // the last four are the second one, which the message calls sample 1.
  nan.replace(nan.size() - 4, 4, std::string("\x00\x00\xc0\x7f", 4));
  c.write("audio/nan.wav", nan);
  // 8-bit mono, two samples past the limit.
  std::string longClip = wav16(8000, 1, {});
  longClip.replace(34, 2, std::string("\x08\x00", 2));
  const uint32_t count = (1u << 24) + 2;
  // Patched before the samples are appended, while the size field still ends the file. At 8 bits
  // mono, the number of bytes is also the number of samples.
  for (int i = 0; i < 4; ++i) longClip[longClip.size() - 4 + i] = static_cast<char>(count >> (8 * i));
  longClip += std::string(count, '\x80');
  c.write("audio/long.wav", longClip);
  const std::pair<const char*, const char*> cases[] = {
      {"text", "audio/text.wav: not a RIFF WAVE file"},
      {"six", "audio/six.wav: it has 6 channels (mono or stereo only)"},
      {"gone", "audio/gone.wav: cannot be opened (there is no such file)"},
      {"folder", "audio/folder.wav: cannot be opened (it is a folder)"},
      {"none", "audio/none.wav: it has 0 channels (mono or stereo only)"},
      {"nan", "audio/nan.wav: sample 1 is not a finite number"},
      {"long", "audio/long.wav: it holds 16777218 samples (at most 16777216, all channels together)"},
  };
  for (const auto& [name, message] : cases) {
    std::string error;
    EXPECT_EQ(audioClips().load(c.dir(), name, error), nullptr);
    // The whole message is compared, with the path given relative to the content folder.
    EXPECT_EQ(error, message);
  }
}

class AudioSources : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    // A tenth of a second at 1 kHz, mono.
    content.write("audio/tick.wav", wav16(1000, 1, std::vector<int16_t>(100, 1000)));
    engine().settings.contentDir = content.dir();
    std::string error;
    // Loaded before the source exists, because Play() does not load a clip itself, and playing on
    // awake needs it as soon as the staged objects are committed.
    ASSERT_NE(audioClips().load(content.dir(), "tick", error), nullptr) << error;
    // Staged, as a scene is built: the clip is set before the source wakes.
    engine().beginStaging();
    source = test::object("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClipRef{"tick"};
    engine().endStaging();
    engine().commitStaged();
  }
  test::TempContent content;
  AudioSource* source;
};

TEST_F(AudioSources, PlayOnAwakeRunsForTheClipsLengthInFrameTime) {
  EXPECT_TRUE(source->isPlaying);
  frames(3);
  EXPECT_NEAR(source->time, 3 / 60.0f, 1e-6f);
  EXPECT_TRUE(source->isPlaying);
  // Six frames of 1/60 s are the clip's 0.1 s: playback stops and the time goes back to 0.
  frames(3);  // 0.1 s
  EXPECT_FALSE(source->isPlaying);
  EXPECT_EQ(source->time, 0);
  json d = source->type().dump(source);
  EXPECT_EQ(d["isPlaying"], false);
  EXPECT_EQ(d["clip"], "tick");
}

TEST_F(AudioSources, ALoopWrapsAndStopEnds) {
  source->loop = true;
  frames(7);
  EXPECT_TRUE(source->isPlaying);
  // Seven frames are 0.1167 s, so the wrapped time is about 0.0167 s. The remainder is kept;
  // starting again at 0 would lose time on each round.
  EXPECT_NEAR(source->time, 7 / 60.0f - 0.1f, 1e-5f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying);
  frames(1);
  EXPECT_EQ(source->time, 0);
}

TEST_F(AudioSources, WithoutALoadedClipNothingPlays) {
  // The source is already playing from SetUp(), so it is stopped first; otherwise isPlaying would
  // say nothing about Play().
  source->Stop();
  source->clip = AudioClipRef{"never-loaded"};
  source->Play();
  EXPECT_FALSE(source->isPlaying);
  source->clip = {};
  source->Play();
  EXPECT_FALSE(source->isPlaying);
}

}  // namespace
}  // namespace kestrane

namespace kestrane {
namespace {

// Builds a clip in memory, so the mixer is tested without files or a device. Stereo samples
// alternate left and right.
AudioClip clip(int rate, int channels, std::vector<float> samples) {
  AudioClip c;
  c.sampleRate = rate;
  c.channels = channels;
  c.samples = std::move(samples);
  return c;
}

TEST(AudioMixer, VoicesAddUpAtTheirVolumeAndStopAtTheirEnd) {
  AudioMixer m;
  const AudioClip mono = clip(4, 1, {0.5f, -0.5f});
  const AudioClip stereo = clip(4, 2, {0.2f, 0.4f, 0.2f, 0.4f, 0.2f, 0.4f});
  // start() is given the clip's address, so the clips are named variables that live through the
  // mix() calls.
  AudioMixer::VoiceId a = m.start(&mono, 0.5f, false, 0);
  AudioMixer::VoiceId b = m.start(&stereo, 1, false, 0);
  // Four stereo frames, left uninitialised: mix() has to write every value, silence included, not
  // add to what is there.
  float out[8];
  // In frame 0 the left side is 0.5 * 0.5 + 0.2 = 0.45 and the right 0.25 + 0.4 = 0.65. The mono
  // clip ends after two frames and the stereo clip after three, so the fourth is silent.
  m.mix(out, 4, 4);
  // Frame by frame: mono on both sides at half volume, plus the stereo clip; each ends on time.
  const float expected[8] = {0.45f, 0.65f, -0.05f, 0.15f, 0.2f, 0.4f, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_FALSE(m.playing(a));
  EXPECT_FALSE(m.playing(b));
}

TEST(AudioMixer, ALoopWrapsAHigherRateIsSteppedAndTheSumIsClipped) {
  AudioMixer m;
  const AudioClip twice = clip(8, 1, {1, 1, -1, -1});  // twice the device's rate: every other sample
  AudioMixer::VoiceId id = m.start(&twice, 1, true, 0);
  m.start(&twice, 1, true, 0);
  float out[8];
  // The position moves 8 / 4 = 2 clip frames per output frame, reading samples 0, 2, 0, 2. The two
  // voices add up to 2 and -2, which are clipped to 1 and -1.
  m.mix(out, 4, 4);
  const float expected[8] = {1, 1, -1, -1, 1, 1, -1, -1};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_TRUE(m.playing(id));
  m.stop(id);
  EXPECT_FALSE(m.playing(id));
  m.stop(id);  // a stale id changes nothing
}

TEST(AudioMixer, ALowerRateIsReadBetweenItsFramesAndALoopLeadsBackToItsStart) {
  AudioMixer m;
  // Half the device's rate: every other output frame lies halfway between two of the clip's.
  const AudioClip loop = clip(2, 1, {0, 1});
  const AudioClip once = clip(2, 2, {0.5f, -0.5f, 1, -1});
  m.start(&loop, 1, true, 0);
  float out[12];
  // The position moves 2 / 4 = 0.5 clip frames at a time. At 1.5 the loop is halfway between its
  // last frame, 1, and its first, 0, which gives 0.5.
  m.mix(out, 6, 4);
  const float looped[6] = {0, 0.5f, 1, 0.5f, 0, 0.5f};  // from the last frame back up to the first
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[2 * i], looped[i]) << i;
  // Without this the looping voice would be added to the next one.
  m.stopAll();
  AudioMixer::VoiceId id = m.start(&once, 1, false, 0);
  // At position 1.5 there is no next frame, so the left side goes halfway from 1 to 0. From
  // position 2 on the voice has ended and the output is silent.
  m.mix(out, 6, 4);
  const float left[6] = {0.5f, 0.75f, 1, 0.5f, 0, 0};  // the last frame fades towards silence
  const float right[6] = {-0.5f, -0.75f, -1, -0.5f, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], left[i]) << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], right[i]) << i;
  }
  EXPECT_FALSE(m.playing(id));
}

}  // namespace
}  // namespace kestrane
