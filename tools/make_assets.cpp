// Makes the shipped game's sprites and sounds: `build/make_assets content` writes
// sprites/*.png and audio/*.wav under the content folder. Everything is drawn and synthesised
// here, so the art can be changed by changing this file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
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

bool wav(const std::string& file, const std::vector<double>& samples) {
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
  le(kRate, 4);
  le(kRate * 2, 4);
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
  return ok ? 0 : 1;
}
