// The deterministic trigonometry against a reference in extended precision (the native C
// library's long double functions, rounded once to float): never more than an ulp away, and
// nearly always the correctly rounded float; and the C library's answers where the result is
// exact by definition (zeros, infinities, NaN, the quadrant rules of atan2).
#include "platform/engine/det_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace kestrane {
namespace {

int64_t ulpsApart(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
  auto key = [](float f) {  // floats in order as integers, -0 and +0 together
    const int32_t i = std::bit_cast<int32_t>(f);
    return i < 0 ? -static_cast<int64_t>(i & 0x7fffffff) : static_cast<int64_t>(i);
  };
  return std::llabs(key(a) - key(b));
}

struct Case {
  std::string name;
  std::function<float(float, float)> ours;
  std::function<long double(long double, long double)> reference;
  float low, high;  // first argument drawn from [low, high]
  bool second;      // atan2: the second argument drawn from the same range
};

TEST(DetMath, WithinAnUlpOfTheTrueValueAndNearlyAlwaysCorrectlyRounded) {
  const Case cases[] = {
      {"sin small", [](float x, float) { return detmath::sin(x); }, [](long double x, long double) { return sinl(x); }, -4, 4, false},
      {"sin wide", [](float x, float) { return detmath::sin(x); }, [](long double x, long double) { return sinl(x); }, -1e5f, 1e5f, false},
      {"cos small", [](float x, float) { return detmath::cos(x); }, [](long double x, long double) { return cosl(x); }, -4, 4, false},
      {"cos wide", [](float x, float) { return detmath::cos(x); }, [](long double x, long double) { return cosl(x); }, -1e7f, 1e7f, false},
      {"tan", [](float x, float) { return detmath::tan(x); }, [](long double x, long double) { return tanl(x); }, -10, 10, false},
      {"atan2", [](float y, float x) { return detmath::atan2(y, x); }, [](long double y, long double x) { return atan2l(y, x); }, -50, 50, true},
      {"asin", [](float x, float) { return detmath::asin(x); }, [](long double x, long double) { return asinl(x); }, -1, 1, false},
      {"acos", [](float x, float) { return detmath::acos(x); }, [](long double x, long double) { return acosl(x); }, -1, 1, false},
  };
  std::mt19937 random(30);
  constexpr int kDraws = 200000;
  for (const Case& c : cases) {
    std::uniform_real_distribution<float> draw(c.low, c.high);
    int off = 0;
    for (int i = 0; i < kDraws; ++i) {
      float x = draw(random), y = c.second ? draw(random) : 0;
      if (i % 4 == 0) x = std::ldexp(x, -(i % 60));  // small arguments too, down to 2^-60
      const float got = c.ours(x, y);
      const float want = static_cast<float>(c.reference(x, y));
      const int64_t apart = ulpsApart(got, want);
      ASSERT_LE(apart, 1) << c.name << " of " << x << ", " << y << ": " << got << " against " << want;
      off += apart != 0;
    }
    EXPECT_LE(off, kDraws / 10000) << c.name << ": not the correctly rounded float " << off << " times";
  }
}

TEST(DetMath, ExactCasesAsTheCLibraryGivesThem) {
  using L = std::numeric_limits<float>;
  const float inf = L::infinity(), nan = L::quiet_NaN();
  const float values[] = {0.0f, -0.0f, inf, -inf, nan, 1.0f, -1.0f, L::denorm_min(), -L::max()};
  auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b)); };
  for (float y : values) {
    for (float x : values) {
      if (std::isfinite(x) && std::isfinite(y) && x != 0 && y != 0) continue;  // not exact by definition
      EXPECT_TRUE(same(detmath::atan2(y, x), std::atan2(y, x))) << "atan2(" << y << ", " << x << ")";
    }
  }
  for (float x : {0.0f, -0.0f, inf, -inf, nan}) {
    EXPECT_TRUE(same(detmath::sin(x), std::sin(x))) << "sin " << x;
    EXPECT_TRUE(same(detmath::cos(x), std::cos(x))) << "cos " << x;
    EXPECT_TRUE(same(detmath::tan(x), std::tan(x))) << "tan " << x;
  }
  for (float x : {0.0f, -0.0f, 1.0f, -1.0f, 1.0000001f, -2.0f, inf, nan}) {
    EXPECT_TRUE(same(detmath::asin(x), std::asin(x))) << "asin " << x;
    EXPECT_TRUE(same(detmath::acos(x), std::acos(x))) << "acos " << x;
  }
}

// A body turned one way and the other way by the same angle gets mirrored rotations, bit for bit.
TEST(DetMath, SinIsOddAndCosIsEvenBitForBit) {
  std::mt19937 random(33);
  std::uniform_real_distribution<float> draw(-1000, 1000);
  for (int i = 0; i < 100000; ++i) {
    const float x = draw(random);
    ASSERT_EQ(std::bit_cast<uint32_t>(detmath::sin(-x)), std::bit_cast<uint32_t>(-detmath::sin(x))) << x;
    ASSERT_EQ(std::bit_cast<uint32_t>(detmath::cos(-x)), std::bit_cast<uint32_t>(detmath::cos(x))) << x;
  }
}

}  // namespace
}  // namespace kestrane
