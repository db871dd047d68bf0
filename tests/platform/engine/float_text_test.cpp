// The engine's float writer is checked against the standard library's to_chars here, where the
// standard library has one, so that the browser build (whose library has none) prints the same.
#include "platform/engine/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace kestrane {
namespace {

std::string standardShortest(float v) {
  char text[64];
  auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

std::string standardFixed(float v, int decimals) {
  char text[128];
  auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
  return std::string(text, r.ptr);
}

// Values where the choice of digits or of form changes: zeros, the ends of the range,
// subnormals, powers of two and ten and their neighbours, integers around 2^24, and the
// lengths at which the plain form stops being the shorter one.
std::vector<float> edgeValues() {
  using L = std::numeric_limits<float>;
  std::vector<float> v = {0.0f, -0.0f, L::min(), L::max(), L::lowest(), L::denorm_min(), L::epsilon(),
                          L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN(),
                          0.1f, 0.2f, 0.3f, 1.0f / 3, 2.0f / 3, 16777216.0f, 16777217.0f, 123456789.0f,
                          1e-5f, 1e-4f, 1e-3f, 9.999999e-5f, 1.0001e-4f, 1e15f, 1e16f, 1e17f, 3.0e38f};
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    v.insert(v.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, L::infinity()), -p});
  }
  for (int e = -45; e <= 38; ++e) {
    const float t = std::pow(10.0f, static_cast<float>(e));
    v.insert(v.end(), {t, std::nextafter(t, 0.0f), std::nextafter(t, L::infinity()), 5 * t, 1.5f * t, 123.0f * t});
  }
  for (int i = -2000; i <= 2000; ++i) v.push_back(static_cast<float>(i) / 8);
  for (uint32_t i = 16777200; i <= 16777300; ++i) v.push_back(static_cast<float>(i));
  return v;
}

// Every bit pattern is as likely, so all exponents and the subnormals are reached.
std::vector<float> randomValues(size_t count) {
  std::mt19937 gen(7);
  std::vector<float> v(count);
  for (float& f : v) f = std::bit_cast<float>(static_cast<uint32_t>(gen()));
  return v;
}

TEST(FloatText, ShortestMatchesTheStandardLibrary) {
  std::vector<float> values = edgeValues();
  const std::vector<float> random = randomValues(1'000'000);
  values.insert(values.end(), random.begin(), random.end());
  int mismatches = 0;
  for (float v : values) {
    const std::string ours = shortestFloatText(v), theirs = standardShortest(v);
    if (ours != theirs && ++mismatches <= 10)
      ADD_FAILURE() << "bits " << std::bit_cast<uint32_t>(v) << ": " << ours << " instead of " << theirs;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FloatText, FixedMatchesTheStandardLibrary) {
  std::vector<float> values = edgeValues();
  const std::vector<float> random = randomValues(100'000);
  values.insert(values.end(), random.begin(), random.end());
  // Halfway cases in decimal that are not halfway in binary, and the reverse.
  values.insert(values.end(), {0.125f, 0.375f, 2.5f, 0.05f, 1.005f, 0.0005f, 999.9995f, -0.5f, 0.5f});
  int mismatches = 0;
  for (int decimals = 0; decimals <= 9; ++decimals)
    for (float v : values) {
      const std::string ours = fixedFloatText(v, decimals), theirs = standardFixed(v, decimals);
      if (ours != theirs && ++mismatches <= 10)
        ADD_FAILURE() << "bits " << std::bit_cast<uint32_t>(v) << " to " << decimals << ": " << ours << " instead of "
                      << theirs;
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(FloatText, ReadsAsExpected) {
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"}, {-0.0f, "-0"}, {1e10f, "1e+10"}, {1e-5f, "1e-05"}, {123456789.0f, "123456792"}, {1e9f, "1e+09"}, {134217728.0f, "134217728"},
      {1.5f, "1.5"}, {std::numeric_limits<float>::denorm_min(), "1e-45"}, {3.4028235e38f, "3.4028235e+38"}};
  for (auto [v, text] : cases) EXPECT_EQ(shortestFloatText(v), text);
  EXPECT_EQ(fixedFloatText(2.5f, 0), "2");
  EXPECT_EQ(fixedFloatText(-1.25f, 1), "-1.2");
}

}  // namespace
}  // namespace kestrane
