/*
 * Reads RIFF WAVE files into float samples, or only checks them. parseWav() walks the chunks and
 * leaves a pointer into the file's bytes with the format and sample count; finiteSamples() then
 * looks at float data, and convert() turns the values into floats. Reading and checking share
 * these steps, so they refuse the same files for the same reasons. Each failure returns false with
 * its reason in the error string.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/outside_file.h"

namespace kestrane {

namespace {

// WAVE numbers are little-endian. The top byte is widened to unsigned first, since shifting a
// value of 128 or more by 24 would overflow an int.
uint32_t u32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

struct Format {
  uint16_t tag = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
};

// Integers are divided by half their range, so they land from -1 up to just below 1; floats pass
// through unscaled, even beyond that range.
float sampleAt(const unsigned char* p, const Format& f) {
  if (f.tag == kFloat) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
  }
  switch (f.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 192 gives 0.5.
    case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<int16_t>(u16(p))) / 32768.0f;
    // The three bytes go to the top of the word so that shifting back by 8 carries the sign down:
    // FF FF FF becomes FFFFFF00, then -1.
    case 24: {
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<int32_t>(u32(p))) / 2147483648.0f;
  }
}

// The samples of one format, known before the loop: a clip holds up to millions of them. Only
// float samples can be other than finite numbers.
template <uint16_t Tag, uint16_t Bits>
void convert(const unsigned char* data, std::vector<float>& samples) {
  constexpr Format f{Tag, 1, Bits, 1};
  // The vector's size decides how much is read, so it must already be set to the parsed count.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = sampleAt(data + i * (Bits / 8u), f);
}

void convert(const unsigned char* data, const Format& f, std::vector<float>& samples) {
  if (f.tag == kFloat) return convert<kFloat, 32>(data, samples);
  switch (f.bits) {
    case 8: return convert<kPcm, 8>(data, samples);
    case 16: return convert<kPcm, 16>(data, samples);
    case 24: return convert<kPcm, 24>(data, samples);
    default: return convert<kPcm, 32>(data, samples);
  }
}

}  // namespace

namespace {

// The file's bytes, or false with the reason.
bool readClipFile(const std::string& path, OutsideFile& f, std::string& error) {
  f = readOutsideFile(path, kMaxClipFileBytes);
  if (f.status == OutsideFile::Status::TooLarge) {
    error = "expected a file of at most " + byteLimitText(kMaxClipFileBytes) + " (it has " + std::to_string(f.size) +
            " bytes)";
    return false;
  }
  if (!f.ok()) {
    error = "cannot be opened (" + f.why + ")";
    return false;
  }
  return true;
}

// Where a WAVE file's samples are and how they are written.
struct WavSamples {
  // The data pointer borrows from the string given to parseWav(), which must outlive this struct.
  Format f;
  const unsigned char* data = nullptr;
  size_t count = 0;  // all channels together
};

// Everything but the samples' values: false with the reason when the file cannot be played.
bool parseWav(const std::string& file, WavSamples& out, std::string& error) {
  const std::string_view bytes(file);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  Format& f = out.f;
  bool hasFormat = false;
  const unsigned char* data = nullptr;
  size_t dataBytes = 0;
  // Chunks may come in any order and unknown ones are stepped over; the walk stops when fewer than
  // the 8 bytes of a chunk header remain.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const auto* chunk = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    const size_t size = u32(chunk + 4);
    const size_t body = at + 8;
    // The declared size may run past the end of the file, so reads are bounded by the bytes really
    // there.
    const size_t available = std::min(size, bytes.size() - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (available < 16) {
        error = "its format chunk is too short";
        return false;
      }
      hasFormat = true;
      f.tag = u16(chunk + 8);
      f.channels = u16(chunk + 10);
      f.rate = u32(chunk + 12);
      f.bits = u16(chunk + 22);
      // The extensible form keeps the real tag in the first two bytes of its sub-format, 24 bytes
      // into the chunk body, hence the 26 bytes needed.
      if (f.tag == kExtensible && available >= 26) f.tag = u16(chunk + 8 + 24);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataBytes = available;  // a cut-off file keeps what it has
    }
    // Chunks are padded to an even length: a body of 5 bytes is followed by one filler byte, so
    // the next header is 6 bytes on.
    at = body + size + (size & 1);
  }
  if (!hasFormat) {
    error = "it has no format chunk";
    return false;
  }
  if (!data) {
    error = "it has no data chunk";
    return false;
  }
  const bool pcm = f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool flt = f.tag == kFloat && f.bits == 32;
  if (!pcm && !flt) {
    error = "its samples are neither 8-, 16-, 24- or 32-bit integers nor 32-bit floats";
    return false;
  }
  if (f.channels == 0 || f.channels > 2) {
    error = "it has " + std::to_string(f.channels) + " channels (mono or stereo only)";
    return false;
  }
  if (f.rate == 0 || f.rate > 384000) {
    error = "its sample rate is " + std::to_string(f.rate);
    return false;
  }
  const size_t bytesPerSample = f.bits / 8u;
  // Rounds down to whole frames: 11 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
  // The checks above have ruled out a zero divisor.
  const size_t count = dataBytes / bytesPerSample / f.channels * f.channels;
  if (count > kMaxClipSamples) {
    error = "it holds " + std::to_string(count) + " samples (at most " + std::to_string(kMaxClipSamples) +
            ", all channels together)";
    return false;
  }
  out.data = data;
  out.count = count;
  return true;
}

// Float samples must be finite numbers (integers always are): false naming the first that is not.
bool finiteSamples(const WavSamples& w, std::string& error) {
  // Integer formats skip the scan, which also means the loop below can assume 4 bytes a sample.
  if (w.f.tag != kFloat) return true;
  for (size_t i = 0; i < w.count; ++i) {
    float v;
    std::memcpy(&v, w.data + i * 4, 4);
    if (!std::isfinite(v)) {
      error = "sample " + std::to_string(i) + " is not a finite number";
      return false;
    }
  }
  return true;
}

}  // namespace

bool readWav(const std::string& path, AudioClip& out, std::string& error) {
  OutsideFile f;
  return readClipFile(path, f, error) && readWavBytes(f.bytes, out, error);
}

bool readWavBytes(const std::string& file, AudioClip& out, std::string& error) {
  // The clip is written only after every check has passed, so a refused file leaves it as it was.
  WavSamples w;
  if (!parseWav(file, w, error) || !finiteSamples(w, error)) return false;
  std::vector<float> samples(w.count);
  convert(w.data, w.f, samples);
  out.sampleRate = static_cast<int>(w.f.rate);
  out.channels = w.f.channels;
  out.samples = std::move(samples);
  return true;
}

// Goes through the same checks as readWav() but never allocates the float samples.
bool checkWav(const std::string& path, std::string& error) {
  OutsideFile f;
  WavSamples w;
  return readClipFile(path, f, error) && parseWav(f.bytes, w, error) && finiteSamples(w, error);
}

}  // namespace kestrane
