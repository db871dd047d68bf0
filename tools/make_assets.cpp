// Makes the shipped game's sprites and sounds: `build/make_assets content` writes
// sprites/*.png and audio/*.wav under the content folder. Everything is drawn and synthesised
// here, so the art can be changed by changing this file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/png_io.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgba {
  double r, g, b, a;
};

// A square sprite of `size` pixels; `shade` gives the colour at (x, y) from -1 to 1.
bool sprite(const std::string& file, int size, const std::function<Rgba(double, double)>& shade) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Four samples a pixel smooth the edges.
      Rgba sum{0, 0, 0, 0};
      for (int s = 0; s < 4; ++s) {
        double px = (x + 0.25 + 0.5 * (s % 2)) / size * 2 - 1, py = 1 - (y + 0.25 + 0.5 * (s / 2)) / size * 2;
        Rgba c = shade(px, py);
        sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
      }
      uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
      const double a = sum.a / 4;
      auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
      p[0] = byte(a > 0 ? sum.r / sum.a : 0);
      p[1] = byte(a > 0 ? sum.g / sum.a : 0);
      p[2] = byte(a > 0 ? sum.b / sum.a : 0);
      p[3] = byte(a);
    }
  std::string error;
  if (!kestrane::writePng(file, pixels.data(), size, size, 4, error)) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
    return false;
  }
  return true;
}

Rgba mix(Rgba a, Rgba b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A round bumper: a rim of `rim`, a face lit from the top left, and a mark in the middle.
std::function<Rgba(double, double)> bumper(Rgba rim, Rgba face, Rgba mark, int points) {
  return [=](double x, double y) -> Rgba {
    const double r = std::hypot(x, y);
    if (r > 0.98) return {0, 0, 0, 0};
    if (r > 0.8) return mix(rim, Rgba{1, 1, 1, 1}, 0.25 * std::max(0.0, (-x + y) / 1.4));
    const double light = std::max(0.0, 1 - std::hypot(x + 0.3, y - 0.3) / 1.1);
    Rgba c = mix(face, Rgba{1, 1, 1, 1}, 0.45 * light * light);
    // A star of `points` points, or a dot when none.
    const double angle = std::atan2(y, x);
    const double reach = points > 0 ? 0.28 + 0.2 * std::pow(std::fabs(std::cos(points * angle / 2)), 3) : 0.3;
    if (r < reach) c = mix(mark, Rgba{1, 1, 1, 1}, 0.3 * light);
    return c;
  };
}

Rgba gem(double x, double y) {
  const double d = std::fabs(x) + std::fabs(y) * 0.8;
  if (d > 0.95) return {0, 0, 0, 0};
  const Rgba deep{0.1, 0.75, 0.95, 1}, bright{0.75, 1, 1, 1};
  // Facets: the upper left ones catch the light.
  const double facet = (x < 0 ? 0.6 : 0.2) + (y > 0 ? 0.4 : 0);
  Rgba c = mix(deep, bright, facet * (1 - d));
  if (d > 0.85) c = mix(c, Rgba{1, 1, 1, 1}, 0.5);
  return c;
}

// ---- sounds -------------------------------------------------------------------------------

constexpr int kRate = 22050;

bool wav(const std::string& file, const std::vector<double>& samples, int rate = kRate) {
  std::ofstream out(file, std::ios::binary);
  auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xff));
  };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out << "RIFF";
  le(36 + bytes, 4);
  out << "WAVEfmt ";
  le(16, 4);
  le(1, 2);  // integer samples
  le(1, 2);  // mono
  le(static_cast<uint32_t>(rate), 4);
  le(static_cast<uint32_t>(rate) * 2, 4);
  le(2, 2);
  le(16, 2);
  out << "data";
  le(bytes, 4);
  for (double s : samples) le(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(s, -1.0, 1.0) * 32000)), 2);
  if (!out) std::fprintf(stderr, "%s: cannot be written\n", file.c_str());
  return static_cast<bool>(out);
}

// A bumper's knock: a falling tone with a bright attack and a quick decay.
std::vector<double> knock(double pitch, double seconds) {
  std::vector<double> s(static_cast<size_t>(seconds * kRate));
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = pitch * (1 + 0.6 * std::exp(-t * 40));
    phase += 2 * kPi * f / kRate;
    const double body = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
    s[i] = 0.55 * body * std::exp(-t * 18) * std::min(1.0, t * 2000);
  }
  return s;
}

// A pickup's chime: two bell-like notes, one after the other.
std::vector<double> chime(double first, double second) {
  std::vector<double> s(static_cast<size_t>(0.32 * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    auto bell = [&](double f, double start) {
      if (t < start) return 0.0;
      const double u = t - start;
      return (std::sin(2 * kPi * f * u) + 0.3 * std::sin(2 * kPi * 2.76 * f * u)) * std::exp(-u * 14) *
             std::min(1.0, u * 3000);
    };
    s[i] = 0.4 * (bell(first, 0) + bell(second, 0.08));
  }
  return s;
}


// ---- effects ------------------------------------------------------------------------------

// Noise that is the same on every run: the files must not change when nothing in here does.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed) {}
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1;
  }
};

// A one-pole low-pass filter; `cutoff` in hertz at `rate` samples a second.
struct LowPass {
  double y = 0;
  double step(double x, double cutoff, int rate) {
    y += (1 - std::exp(-2 * kPi * cutoff / rate)) * (x - y);
    return y;
  }
};

double midiHz(double note) { return 440 * std::pow(2.0, (note - 69) / 12); }

// A band-limited wave of the harmonics of `phase` (radians of the fundamental at `f` hertz): each
// harmonic k weighs `weight(k)`, and none is at or above 90% of half the rate.
template <class Weight>
double harmonics(double phase, double f, int rate, int most, Weight weight) {
  double sum = 0;
  for (int k = 1; k <= most && k * f < 0.45 * rate; ++k) sum += weight(k) * std::sin(k * phase);
  return sum;
}
double squareWave(double phase, double f, int rate) {
  return harmonics(phase, f, rate, 9, [](int k) { return k % 2 ? 1.0 / k : 0.0; });
}
double sawWave(double phase, double f, int rate) {
  return harmonics(phase, f, rate, 10, [](int k) { return 1.0 / k; });
}

// Scales `s` so its loudest sample is `peak`, or less where that would make it louder on
// average (root mean square) than `rms`: a square wave and a soft chime then sound alike.
std::vector<double> normalised(std::vector<double> s, double peak, double rms = 1) {
  double most = 0, power = 0;
  for (double v : s) most = std::max(most, std::fabs(v)), power += v * v;
  const double mean = s.empty() ? 0 : std::sqrt(power / static_cast<double>(s.size()));
  if (most > 0)
    for (double& v : s) v *= std::min(peak / most, rms / mean);
  return s;
}

// A sound of `seconds` whose sample at time t is `voice(t)`; it fades in over the first
// millisecond and out over the last five, so it neither clicks in nor out.
std::vector<double> effect(double seconds, const std::function<double(double)>& voice) {
  std::vector<double> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate, left = seconds - t;
    s[i] = voice(t) * std::min({1.0, t * 1000, left * 200});
  }
  return normalised(std::move(s), 0.85, 0.17);
}

// A tone whose pitch is `hz(t)`, kept as a running phase so the sweep stays smooth.
struct Sweep {
  double phase = 0;
  double at(double hz) { return phase += 2 * kPi * hz / kRate; }
};

std::vector<double> hitWall() {
  Sweep tone;
  Noise noise(11);
  LowPass click;
  return effect(0.14, [=](double t) mutable {
    const double body = std::sin(tone.at(90 + 150 * std::exp(-t * 45))) * std::exp(-t * 32);
    return body + 0.5 * click.step(noise.next(), 3000, kRate) * std::exp(-t * 160);
  });
}

std::vector<double> hitBumper() {
  Sweep carrier, mod;
  return effect(0.32, [=](double t) mutable {
    const double f = 620 * (1 + 0.45 * std::exp(-t * 28));
    const double m = std::sin(mod.at(f * 1.5)) * 2.2 * std::exp(-t * 14);
    return std::sin(carrier.at(f) + m) * std::exp(-t * 11) + 0.3 * std::sin(carrier.phase * 0.5) * std::exp(-t * 20);
  });
}

std::vector<double> shot() {
  Sweep tone;
  Noise noise(23);
  LowPass whoosh;
  return effect(0.24, [=](double t) mutable {
    const double rise = std::min(1.0, t / 0.09);
    const double f = 240 + 760 * rise * rise;
    const double env = std::min(1.0, t * 60) * std::exp(-std::max(0.0, t - 0.08) * 22);
    return 0.7 * std::sin(tone.at(f)) * env + 0.6 * whoosh.step(noise.next(), 600 + 4000 * rise, kRate) * env;
  });
}

std::vector<double> gemSound() {
  Sweep tone;
  return effect(0.34, [=](double t) mutable {
    const double f = t < 0.065 ? midiHz(83) : midiHz(88);  // B5 then E6
    const double env = t < 0.065 ? 1.0 : std::exp(-(t - 0.065) * 9);
    return squareWave(tone.at(f), f, kRate) * env;
  });
}

// A struck glass bar: partials that do not line up with the harmonics, the high ones dying first.
double glass(double f, double u) {
  if (u < 0) return 0;
  return std::min(1.0, u * 2000) * (std::sin(2 * kPi * f * u) * std::exp(-u * 5) +
                                    0.45 * std::sin(2 * kPi * 2.76 * f * u) * std::exp(-u * 9) +
                                    0.2 * std::sin(2 * kPi * 5.4 * f * u) * std::exp(-u * 16));
}

std::vector<double> crystal() {
  return effect(0.9, [](double t) {
    return glass(midiHz(88), t) + 0.8 * glass(midiHz(92), t - 0.06) + 0.7 * glass(midiHz(95), t - 0.12) +
           0.4 * glass(midiHz(100), t - 0.18);
  });
}

std::vector<double> star() {
  Sweep tone;
  return effect(0.55, [=](double t) mutable {
    const double f = midiHz(93) * (1 + 0.06 * std::min(1.0, t / 0.05));
    return glass(midiHz(86), t) * 0.6 + std::sin(tone.at(f)) * std::exp(-t * 7) * std::min(1.0, t / 0.04) +
           0.3 * glass(midiHz(105), t - 0.05);
  });
}

// A plucked note: harmonics that die faster the higher they are.
double pluck(double f, double u, int rate) {
  if (u < 0) return 0;
  return std::min(1.0, u * 1500) * harmonics(2 * kPi * f * u, f, rate, 7, [u](int k) {
           return std::exp(-u * (2.5 + 2.2 * k)) / k;
         });
}

// A square-ish lead note of `length` seconds with a short release and a vibrato once held.
double lead(double f, double u, double length, int rate) {
  if (u < 0 || u > length + 0.08) return 0;
  const double env = std::min(1.0, u * 120) * (u > length ? std::exp(-(u - length) * 60) : 1.0) *
                     (0.75 + 0.25 * std::exp(-u * 6));
  // A vibrato of 0.4% at 5.5 Hz, faded in after the attack: the phase is the integral of the
  // wavering frequency, so the pitch swings round the note and never drifts off it.
  const double depth = 0.004 * std::min(1.0, std::max(0.0, u - 0.15) * 4);
  const double phase = 2 * kPi * f * u - depth * f / 5.5 * std::cos(2 * kPi * 5.5 * u);
  return env * squareWave(phase, f, rate);
}

std::vector<double> win() {
  const double notes[] = {72, 76, 79};  // C E G, then the chord with C above
  return effect(1.6, [&](double t) {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += 0.5 * lead(midiHz(notes[i]), t - 0.11 * i, 0.09, kRate);
    for (double n : {72.0, 76.0, 79.0, 84.0}) {
      const double u = t - 0.36;
      if (u > 0) s += 0.3 * lead(midiHz(n), u, 0.9, kRate) * std::exp(-u * 1.5) + 0.35 * pluck(midiHz(n), u, kRate);
    }
    return s;
  });
}

std::vector<double> lose() {
  Sweep tone;
  return effect(1.9, [=](double t) mutable {
    const double notes[] = {67, 66, 65, 64};
    const int i = std::min(3, static_cast<int>(t / 0.32));
    const double u = t - 0.32 * i, length = i < 3 ? 0.26 : 1.0;
    const double f = midiHz(notes[i]) * (i == 3 ? 1 + 0.012 * std::sin(2 * kPi * 5 * u) * std::min(1.0, u * 2) : 1);
    if (u > length + 0.06) {
      tone.at(f);
      return 0.0;
    }
    const double env = std::min(1.0, u * 40) * (u > length ? std::exp(-(u - length) * 80) : 1.0) *
                       (i == 3 ? std::exp(-u * 1.2) : 1.0);
    // A muted horn: the saw's upper harmonics kept low.
    return env * harmonics(tone.at(f), f, kRate, 8, [](int k) { return std::pow(0.55, k - 1); });
  });
}

std::vector<double> click() {
  Noise noise(5);
  return effect(0.04, [=](double t) mutable {
    return (std::sin(2 * kPi * 1850 * t) + 0.3 * noise.next()) * std::exp(-t * 170);
  });
}

std::vector<double> bossHit() {
  Sweep boom;
  Noise noise(31);
  LowPass crunch;
  return effect(0.5, [=](double t) mutable {
    const double low = std::sin(boom.at(38 + 110 * std::exp(-t * 25))) * std::exp(-t * 8);
    const double grit = crunch.step(noise.next(), 1800 * std::exp(-t * 6) + 200, kRate) * std::exp(-t * 14);
    const double ring = std::sin(2 * kPi * 330 * t) * std::sin(2 * kPi * 467 * t) * std::exp(-t * 12);
    return low + 1.2 * grit + 0.35 * ring;
  });
}

std::vector<double> bossAttack() {
  Sweep tone;
  Noise noise(47);
  LowPass hiss;
  return effect(0.75, [=](double t) mutable {
    const double f = 110 + 330 * std::exp(-t * 3.5);
    const double growl = 0.6 + 0.4 * std::sin(2 * kPi * 28 * t);
    const double env = std::min(1.0, t * 25) * std::exp(-t * 3);
    return env * (growl * sawWave(tone.at(f), f, kRate) + 0.5 * hiss.step(noise.next(), 2500, kRate));
  });
}

std::vector<double> bossDown() {
  Sweep boom;
  Noise noise(59);
  LowPass blast, blast2;
  return effect(1.9, [=](double t) mutable {
    const double cutoff = 3500 * std::exp(-t * 2.2) + 120;
    const double roar = blast2.step(blast.step(noise.next(), cutoff, kRate), cutoff, kRate) * std::exp(-t * 1.6);
    const double low = std::sin(boom.at(30 + 70 * std::exp(-t * 4))) * std::exp(-t * 2);
    double fall = 0;
    for (int i = 0; i < 3; ++i) {
      const double u = t - 0.15 * i;
      if (u > 0) fall += pluck(midiHz(74 - 5 * i), u, kRate) * 0.4;
    }
    return 2.2 * roar + low + fall;
  });
}

// ---- music --------------------------------------------------------------------------------

// A loop is written note by note into a buffer as long as the loop; whatever rings past the end
// is added back at its start, so the last sample runs into the first as any two others do.
constexpr int kMusicRate = 16000;

struct Loop {
  int stepFrames;  // a sixteenth note
  int steps;
  std::vector<double> s;
  Loop(double bpm, int bars)
      : stepFrames(static_cast<int>(std::lround(kMusicRate * 60.0 / bpm / 4))), steps(bars * 16),
        s(static_cast<size_t>(stepFrames) * static_cast<size_t>(bars * 16)) {}
  double stepSeconds() const { return static_cast<double>(stepFrames) / kMusicRate; }
  // Adds `seconds` of `voice(u)`, u the time since the note began, from sixteenth `step` on.
  void add(double step, double seconds, const std::function<double(double)>& voice) {
    const size_t start = static_cast<size_t>(step * stepFrames), n = static_cast<size_t>(seconds * kMusicRate);
    for (size_t i = 0; i < n; ++i) s[(start + i) % s.size()] += voice(static_cast<double>(i) / kMusicRate);
  }
};

// Notes written as "E5:2 G5:2 r:4": a name with an optional sharp or flat and an octave (or `r`
// for a rest), then the length in sixteenths.
struct Note {
  int step, length;
  double midi;  // < 0 for a rest
};
std::vector<Note> notes(const std::string& text) {
  std::vector<Note> out;
  std::istringstream in(text);
  std::string token;
  int step = 0;
  while (in >> token) {
    const size_t colon = token.find(':');
    const int length = std::stoi(token.substr(colon + 1));
    const std::string name = token.substr(0, colon);
    double midi = -1;
    if (name != "r") {
      static const std::map<char, int> kSemitone{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
      size_t i = 1;
      int semi = kSemitone.at(name[0]);
      if (name[i] == '#') ++semi, ++i;
      else if (name[i] == 'b') --semi, ++i;
      midi = 12 * (std::stoi(name.substr(i)) + 1) + semi;
    }
    out.push_back({step, length, midi});
    step += length;
  }
  return out;
}

// A chord per half bar: its notes from low to high (the first is the root).
using Chords = std::vector<std::vector<int>>;

void padPart(Loop& loop, const Chords& chords, double gain) {
  const double half = 8 * loop.stepSeconds();
  for (size_t c = 0; c < chords.size(); ++c)
    for (size_t k = 1; k < chords[c].size(); ++k) {
      const double f = midiHz(chords[c][k]);
      loop.add(static_cast<double>(c * 8), half + 0.5, [=](double u) {
        const double env = std::min(1.0, u / 0.12) * (u > half ? std::exp(-(u - half) * 12) : 1.0);
        // Three slightly detuned saws, softened: a string pad.
        double v = 0;
        for (double detune : {0.997, 1.0, 1.003})
          v += harmonics(2 * kPi * f * detune * u, f, kMusicRate, 6, [](int h) { return std::pow(0.5, h - 1); });
        return gain * env * v / 3;
      });
    }
}

void bassPart(Loop& loop, const Chords& chords, const std::string& rhythm, double gain) {
  // `rhythm` gives a half bar's eight sixteenths: `x` the root, `o` the root an octave up, `.` none.
  const double len = loop.stepSeconds() * 0.9;
  for (size_t c = 0; c < chords.size(); ++c)
    for (int i = 0; i < 8; ++i) {
      const char mark = rhythm[static_cast<size_t>(i)];
      if (mark == '.' || mark == '-') continue;
      const double f = midiHz(chords[c][0] - 12 + (mark == 'o' ? 12 : 0));
      int hold = 1;
      while (i + hold < 8 && rhythm[static_cast<size_t>(i + hold)] == '-') ++hold;
      const double held = len * hold;
      loop.add(static_cast<double>(c * 8 + static_cast<size_t>(i)), held + 0.04, [=](double u) {
        const double env = std::min(1.0, u * 300) * (u > held ? std::exp(-(u - held) * 120) : 1.0) * (0.7 + 0.3 * std::exp(-u * 8));
        return gain * env * harmonics(2 * kPi * f * u, f, kMusicRate, 4, [](int h) { return h == 1 ? 1.0 : 0.35 / h; });
      });
    }
}

// Chord tones broken upwards and down: `every` sixteenths a note, `pattern` indices into the chord.
void arpPart(Loop& loop, const Chords& chords, int every, const std::vector<int>& pattern, int octave, double gain) {
  size_t p = 0;
  for (int step = 0; step < loop.steps; step += every) {
    const std::vector<int>& chord = chords[static_cast<size_t>(step / 8) % chords.size()];
    const int index = pattern[p++ % pattern.size()];
    const size_t size = chord.size() - 1;
    const double f = midiHz(chord[1 + static_cast<size_t>(index) % size] + 12 * (octave + index / static_cast<int>(size)));
    loop.add(step, 1.0, [=](double u) { return gain * pluck(f, u, kMusicRate); });
  }
}

enum class Timbre { Lead, Bell, Brass };

void melodyPart(Loop& loop, const std::vector<std::string>& bars, Timbre timbre, double gain, double echo) {
  for (size_t b = 0; b < bars.size(); ++b)
    for (const Note& n : notes(bars[b])) {
      if (n.midi < 0) continue;
      const double f = midiHz(n.midi), held = n.length * loop.stepSeconds();
      const auto voice = [=](double u) {
        switch (timbre) {
          case Timbre::Lead:
            return lead(f, u, held * 0.92, kMusicRate);
          case Timbre::Bell:
            return (std::sin(2 * kPi * f * u) + 0.25 * std::sin(2 * kPi * 2 * f * u) * std::exp(-u * 4) +
                    0.12 * std::sin(2 * kPi * 3.01 * f * u) * std::exp(-u * 7)) *
                   std::min(1.0, u * 400) * std::exp(-u * 1.6) * (u > held ? std::exp(-(u - held) * 6) : 1.0);
          case Timbre::Brass: {
            const double bright = 0.35 + 0.45 * std::exp(-u * 5);
            const double env = std::min(1.0, u * 60) * (u > held * 0.9 ? std::exp(-(u - held * 0.9) * 40) : 1.0);
            return env * harmonics(2 * kPi * f * u, f, kMusicRate, 9, [=](int k) { return std::pow(bright, k - 1); });
          }
        }
        return 0.0;
      };
      const double length = held + (timbre == Timbre::Bell ? 1.2 : 0.15);
      const double start = static_cast<double>(b * 16 + static_cast<size_t>(n.step));
      loop.add(start, length, [=](double u) { return gain * voice(u); });
      // An echo three sixteenths later, then six, quieter each time.
      for (int e = 1; e <= 2 && echo > 0; ++e)
        loop.add(start + 3 * e, length, [=](double u) { return gain * std::pow(echo, e) * voice(u); });
    }
}

// Drums from a bar's sixteenths: `kick`, `snare` and `hat` each a 16-letter row (`x` loud,
// `o` soft, `.` none), the same every bar.
void drumPart(Loop& loop, const std::string& kick, const std::string& snare, const std::string& hat, double gain) {
  uint32_t seed = 1;
  for (int step = 0; step < loop.steps; ++step) {
    const size_t i = static_cast<size_t>(step % 16);
    auto level = [&](const std::string& row) { return row[i] == 'x' ? 1.0 : row[i] == 'o' ? 0.5 : 0.0; };
    if (const double v = level(kick)) {
      loop.add(step, 0.5, [=, phase = 0.0](double u) mutable {
        phase += 2 * kPi * (45 + 110 * std::exp(-u * 30)) / kMusicRate;
        return gain * v * std::sin(phase) * std::exp(-u * 9) * std::min(1.0, u * 2000);
      });
    }
    if (const double v = level(snare)) {
      loop.add(step, 0.3, [=, noise = Noise(seed++), lp = LowPass()](double u) mutable {
        const double n = lp.step(noise.next(), 5000, kMusicRate);
        return gain * v * (0.8 * n * std::exp(-u * 16) + 0.5 * std::sin(2 * kPi * 185 * u) * std::exp(-u * 28));
      });
    }
    if (const double v = level(hat)) {
      loop.add(step, 0.06, [=, noise = Noise(seed++), last = 0.0](double u) mutable {
        const double n = noise.next(), high = n - last;
        last = n;
        return gain * v * 0.35 * high * std::exp(-u * 70);
      });
    }
  }
}

std::vector<double> finished(Loop& loop) { return normalised(std::move(loop.s), 0.6); }

std::vector<double> musicMenu() {
  // Calm: slow, bells over a soft pad, no drums. F maj7, G6, E m7, A m7.
  Loop loop(80, 4);
  const Chords chords{{53, 57, 60, 64}, {53, 57, 60, 64}, {55, 59, 62, 64}, {55, 59, 62, 64},
                      {52, 55, 59, 62}, {52, 55, 59, 62}, {57, 60, 64, 67}, {57, 60, 64, 67}};
  padPart(loop, chords, 0.22);
  bassPart(loop, chords, "x-------", 0.5);
  arpPart(loop, chords, 2, {0, 1, 2, 3, 4, 3, 2, 1}, 1, 0.22);
  melodyPart(loop, {"A5:6 G5:2 E5:8", "D5:6 E5:2 G5:8", "B4:4 D5:4 E5:4 G5:4", "E5:12 r:4"}, Timbre::Bell, 0.3, 0.35);
  return finished(loop);
}

std::vector<double> musicCampaignA() {
  // Bright and easy-going: C G A m F.
  Loop loop(108, 8);
  const Chords chords{{48, 60, 64, 67}, {48, 60, 64, 67}, {43, 59, 62, 67}, {43, 59, 62, 67},
                      {45, 57, 60, 64}, {45, 57, 60, 64}, {41, 57, 60, 65}, {41, 57, 60, 65},
                      {48, 60, 64, 67}, {48, 60, 64, 67}, {43, 59, 62, 67}, {43, 59, 62, 67},
                      {45, 57, 60, 64}, {45, 57, 60, 64}, {41, 57, 60, 65}, {43, 59, 62, 65}};
  Chords bass = chords;
  for (auto& c : bass) c[0] += 12;
  padPart(loop, chords, 0.12);
  bassPart(loop, bass, "x-.x.-o.", 0.5);
  arpPart(loop, chords, 2, {0, 1, 2, 1}, 1, 0.16);
  drumPart(loop, "x.......x.......", "....x.......x...", "o.o.o.o.o.o.o.o.", 0.55);
  melodyPart(loop,
             {"E5:2 G5:2 C6:4 B5:2 G5:2 E5:4", "D5:2 G5:2 B5:4 A5:2 G5:2 D5:4", "C5:2 E5:2 A5:4 G5:2 E5:2 C5:4",
              "F5:4 E5:2 D5:2 C5:4 D5:4", "E5:2 G5:2 C6:4 D6:2 C6:2 G5:4", "B5:2 D6:2 G6:4 F6:2 D6:2 B5:4",
              "C6:4 B5:2 A5:2 E5:4 A5:4", "A5:4 G5:4 F5:2 E5:2 D5:4"},
             Timbre::Lead, 0.2, 0.3);
  return finished(loop);
}

std::vector<double> musicCampaignB() {
  // More drive, a step up: B m G D A, four to the floor.
  Loop loop(120, 8);
  const Chords chords{{47, 59, 62, 66}, {47, 59, 62, 66}, {43, 59, 62, 67}, {43, 59, 62, 67},
                      {50, 57, 62, 66}, {50, 57, 62, 66}, {45, 57, 61, 64}, {45, 57, 61, 64},
                      {47, 59, 62, 66}, {47, 59, 62, 66}, {43, 59, 62, 67}, {43, 59, 62, 67},
                      {50, 57, 62, 66}, {50, 57, 62, 66}, {45, 57, 61, 64}, {45, 57, 61, 67}};
  padPart(loop, chords, 0.1);
  bassPart(loop, chords, "x.o.x.o-", 0.5);
  arpPart(loop, chords, 1, {0, 1, 2, 3, 2, 1}, 1, 0.12);
  drumPart(loop, "x...x...x...x...", "....x.......x..o", "..x...x...x...x.", 0.55);
  melodyPart(loop,
             {"F#5:3 F#5:3 E5:2 D5:2 E5:2 F#5:4", "G5:3 F#5:3 E5:2 D5:4 B4:4", "A5:3 A5:3 F#5:2 A5:2 B5:2 A5:4",
              "E5:6 C#5:2 E5:4 A5:4", "B5:3 A5:3 F#5:2 D5:2 F#5:2 B5:4", "D6:3 B5:3 G5:2 B5:2 D6:2 E6:4",
              "F#6:4 E6:2 D6:2 A5:4 D6:4", "C#6:4 B5:2 A5:2 E5:2 F#5:2 G5:2 A5:2"},
             Timbre::Lead, 0.2, 0.28);
  return finished(loop);
}

std::vector<double> musicCampaignC() {
  // Driving, minor, climbing: E m C G D, ending on B to lead home.
  Loop loop(132, 8);
  const Chords chords{{40, 55, 59, 64}, {40, 55, 59, 64}, {48, 55, 60, 64}, {48, 55, 60, 64},
                      {43, 55, 59, 62}, {43, 55, 59, 62}, {50, 54, 57, 62}, {50, 54, 57, 62},
                      {40, 55, 59, 64}, {40, 55, 59, 64}, {48, 55, 60, 64}, {48, 55, 60, 64},
                      {43, 55, 59, 62}, {43, 55, 59, 62}, {50, 54, 57, 62}, {47, 54, 57, 63}};
  Chords bass = chords;
  for (auto& c : bass) c[0] += 12;
  padPart(loop, chords, 0.1);
  bassPart(loop, bass, "xoxoxoxo", 0.45);
  arpPart(loop, chords, 1, {0, 1, 2, 3, 4, 3, 2, 1}, 1, 0.11);
  drumPart(loop, "x.....x.x.......", "....x.......x.x.", "xoxoxoxoxoxoxoxo", 0.55);
  melodyPart(loop,
             {"B4:2 E5:2 G5:2 B5:2 A5:2 G5:2 F#5:2 G5:2", "E5:2 G5:2 C6:2 E6:2 D6:2 C6:2 B5:2 C6:2",
              "D5:2 G5:2 B5:2 D6:2 C6:2 B5:2 A5:2 B5:2", "F#5:4 A5:4 D6:4 C6:2 A5:2", "G5:4 B5:4 E6:6 D6:2",
              "C6:4 E6:4 G6:6 F#6:2", "G6:4 F#6:2 E6:2 D6:4 B5:4", "A5:4 F#5:4 D#5:4 F#5:4"},
             Timbre::Lead, 0.19, 0.25);
  return finished(loop);
}

std::vector<double> musicBoss() {
  // Tense: D minor with a flat second, a pulsing bass and brass stabs.
  Loop loop(150, 8);
  const Chords chords{{38, 50, 53, 57}, {38, 50, 53, 57}, {38, 50, 53, 57}, {38, 50, 53, 57},
                      {46, 50, 53, 58}, {46, 50, 53, 58}, {45, 49, 52, 57}, {45, 49, 52, 57},
                      {38, 50, 53, 57}, {38, 50, 53, 57}, {38, 50, 53, 57}, {38, 50, 53, 57},
                      {39, 51, 55, 58}, {39, 51, 55, 58}, {45, 49, 52, 57}, {45, 49, 52, 57}};
  Chords bass = chords;
  for (auto& c : bass) c[0] += 12;
  padPart(loop, chords, 0.09);
  bassPart(loop, bass, "xxoxxxox", 0.45);
  drumPart(loop, "x..x..x.x..x....", "....x.......x.xo", "xxxxxxxxxxxxxxxx", 0.6);
  melodyPart(loop,
             {"D5:3 D5:3 F5:2 E5:3 C#5:3 D5:2", "A5:6 G#5:2 A5:4 r:4", "Bb5:3 A5:3 G5:2 F5:3 E5:3 F5:2",
              "E5:6 C#5:2 A4:4 C#5:4", "D6:3 D6:3 C6:2 Bb5:3 A5:3 G5:2", "A5:6 F5:2 D5:8", "Eb6:4 D6:4 Bb5:4 G5:4",
              "A5:4 C#6:4 E6:4 C#6:4"},
             Timbre::Brass, 0.2, 0.2);
  return finished(loop);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_assets CONTENT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  ok &= sprite(dir + "/sprites/bumper_ruby.png", 96, bumper({0.55, 0.08, 0.16, 1}, {0.92, 0.22, 0.35, 1}, {1, 0.85, 0.3, 1}, 5));
  ok &= sprite(dir + "/sprites/bumper_gold.png", 96, bumper({0.6, 0.4, 0.05, 1}, {1, 0.78, 0.2, 1}, {1, 1, 0.85, 1}, 8));
  ok &= sprite(dir + "/sprites/bumper_jade.png", 96, bumper({0.04, 0.4, 0.35, 1}, {0.15, 0.8, 0.62, 1}, {0.85, 1, 0.95, 1}, 0));
  ok &= sprite(dir + "/sprites/bumper_off.png", 96, bumper({0.22, 0.24, 0.3, 1}, {0.33, 0.35, 0.42, 1}, {0.4, 0.42, 0.5, 1}, 0));
  ok &= sprite(dir + "/sprites/gem.png", 40, gem);
  ok &= wav(dir + "/audio/bump_low.wav", knock(196, 0.25));
  ok &= wav(dir + "/audio/bump_mid.wav", knock(262, 0.22));
  ok &= wav(dir + "/audio/bump_high.wav", knock(392, 0.2));
  ok &= wav(dir + "/audio/pickup.wav", chime(1047, 1568));
  ok &= wav(dir + "/audio/hit_wall.wav", hitWall());
  ok &= wav(dir + "/audio/hit_bumper.wav", hitBumper());
  ok &= wav(dir + "/audio/shot.wav", shot());
  ok &= wav(dir + "/audio/gem.wav", gemSound());
  ok &= wav(dir + "/audio/crystal.wav", crystal());
  ok &= wav(dir + "/audio/win.wav", win());
  ok &= wav(dir + "/audio/lose.wav", lose());
  ok &= wav(dir + "/audio/star.wav", star());
  ok &= wav(dir + "/audio/click.wav", click());
  ok &= wav(dir + "/audio/boss_hit.wav", bossHit());
  ok &= wav(dir + "/audio/boss_attack.wav", bossAttack());
  ok &= wav(dir + "/audio/boss_down.wav", bossDown());
  ok &= wav(dir + "/audio/music_menu.wav", musicMenu(), kMusicRate);
  ok &= wav(dir + "/audio/music_campaign_a.wav", musicCampaignA(), kMusicRate);
  ok &= wav(dir + "/audio/music_campaign_b.wav", musicCampaignB(), kMusicRate);
  ok &= wav(dir + "/audio/music_campaign_c.wav", musicCampaignC(), kMusicRate);
  ok &= wav(dir + "/audio/music_boss.wav", musicBoss(), kMusicRate);
  return ok ? 0 : 1;
}
