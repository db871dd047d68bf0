#pragma once
// Trigonometry that gives the same bits on every target. The system's sinf, cosf and atan2f
// differ in their last bit between C libraries (the native build's and the browser build's),
// and a simulation fed by them parts after a few hundred steps. These are computed from IEEE
// additions, multiplications, divisions and square roots in double precision only, each
// correctly rounded on every target, so the same input gives the same float everywhere; the
// float results are within an ulp of the true value and nearly always the correctly rounded one.
// Everything the simulation and the drawing compute from angles goes through here, Box2D's
// rotations included (deps/box2d/b2_user_settings.h).
//
// Nothing here may be contracted into fused multiply-adds or reassociated: the build turns
// contraction off (-ffp-contract=off) and never uses -ffast-math.
#include <cmath>
#include <cstdint>

namespace kestrane::detmath {

namespace detail {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in two parts: the first has 25 significant bits, so that n * kHalfPiHigh is exact for
// every quadrant count n below 2^28.
constexpr double kHalfPiHigh = 0x1.921fb5p+0;
constexpr double kHalfPiLow = 0x1.110b4611a6263p-26;
constexpr double kReduceLimit = 0x1p28;  // radians; beyond it the angle is first taken modulo 2 pi
constexpr double kToInteger = 0x1.8p52;  // x + this - this rounds |x| < 2^51 to the nearest integer

constexpr double inverseFactorial(int n) {
  double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;  // exact up to 18!
  return 1 / f;
}

// c[0] + c[1] z + c[2] z^2 + ..., by Horner's rule from the highest power down.
template <int N>
inline double series(double z, const double (&c)[N]) {
  double p = c[N - 1];
  for (int i = N - 2; i >= 0; --i) p = p * z + c[i];
  return p;
}

// sin r for |r| <= pi/4 (a little more is fine): the Taylor series through r^17, whose first
// left-out term is below 2^-63 of the result.
inline double sinKernel(double r) {
  static constexpr double c[] = {inverseFactorial(3),   -inverseFactorial(5),  inverseFactorial(7),
                                 -inverseFactorial(9),  inverseFactorial(11),  -inverseFactorial(13),
                                 inverseFactorial(15),  -inverseFactorial(17)};
  const double z = r * r;
  return r - r * z * series(z, c);
}

// cos r for |r| <= pi/4: the series through r^18.
inline double cosKernel(double r) {
  static constexpr double c[] = {inverseFactorial(2),   -inverseFactorial(4),  inverseFactorial(6),
                                 -inverseFactorial(8),  inverseFactorial(10),  -inverseFactorial(12),
                                 inverseFactorial(14),  -inverseFactorial(16), inverseFactorial(18)};
  const double z = r * r;
  return 1 - z * series(z, c);
}

// x modulo 2 pi. fmod is exact (its result is always representable), so it is the same on every
// target; angles this large have lost all their fraction in float anyway. Kept out of line on
// purpose: where the compiler may treat fmod as a pure operation (WebAssembly, whose C library
// sets no errno for it) it would otherwise compute it on every call, whatever the angle, and
// choose the result afterwards; the library's fmod is slow there and nearly never needed.
[[gnu::noinline]] inline double reduceLarge(double x) { return std::fmod(x, 2 * kPi); }

// x = n pi/2 + r with |r| <= pi/4; returns r and n mod 4. x is finite.
inline double reduce(double x, int& quadrant) {
  if (std::fabs(x) > kReduceLimit) x = reduceLarge(x);
  const double n = (x * kTwoOverPi + kToInteger) - kToInteger;
  quadrant = static_cast<int>(static_cast<int64_t>(n) & 3);
  return (x - n * kHalfPiHigh) - n * kHalfPiLow;
}

// atan t for 0 <= t <= 1: three halvings, atan t = 2 atan(t / (1 + sqrt(1 + t^2))), bring the
// argument below tan(pi/32) = 0.0985, where the series through t^17 leaves out less than 2^-63.
inline double atanUnit(double t) {
  for (int i = 0; i < 3; ++i) t = t / (1 + std::sqrt(1 + t * t));
  static constexpr double c[] = {-1.0 / 3, 1.0 / 5, -1.0 / 7, 1.0 / 9, -1.0 / 11, 1.0 / 13, -1.0 / 15, 1.0 / 17};
  const double z = t * t;
  return 8 * (t + t * z * series(z, c));
}

// atan2 for finite y, x, not both zero.
inline double atan2Finite(double y, double x) {
  const double ay = std::fabs(y), ax = std::fabs(x);
  double a = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
  if (std::signbit(x)) a = kPi - a;
  return std::signbit(y) ? -a : a;
}

}  // namespace detail

inline float sin(float x) {
  if (x == 0 || !std::isfinite(x)) return x == 0 ? x : x - x;  // keeps -0; NaN for inf and NaN
  int q = 0;
  const double r = detail::reduce(x, q);
  const double s = (q & 1) ? detail::cosKernel(r) : detail::sinKernel(r);
  return static_cast<float>(q & 2 ? -s : s);
}

inline float cos(float x) {
  if (!std::isfinite(x)) return x - x;
  int q = 0;
  const double r = detail::reduce(x, q);
  const double c = (q & 1) ? detail::sinKernel(r) : detail::cosKernel(r);
  return static_cast<float>(((q + 1) & 2) ? -c : c);
}

inline float tan(float x) {
  if (x == 0 || !std::isfinite(x)) return x == 0 ? x : x - x;
  int q = 0;
  const double r = detail::reduce(x, q);
  const double s = detail::sinKernel(r), c = detail::cosKernel(r);
  return static_cast<float>((q & 1) ? -c / s : s / c);
}

// As the C library's atan2f, special cases included: the angle of (x, y) in [-pi, pi].
inline float atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (std::isinf(x) || std::isinf(y)) {
    double a;
    if (std::isinf(x) && std::isinf(y)) a = std::signbit(x) ? 3 * detail::kPi / 4 : detail::kPi / 4;
    else if (std::isinf(y)) a = detail::kHalfPi;
    else a = std::signbit(x) ? detail::kPi : 0;
    return static_cast<float>(std::signbit(y) ? -a : a);
  }
  if (y == 0) {
    const double a = std::signbit(x) ? detail::kPi : 0;  // atan2(+-0, -0) is +-pi, (+-0, +0) +-0
    return static_cast<float>(std::signbit(y) ? -a : a);
  }
  return static_cast<float>(detail::atan2Finite(y, x));
}

inline float asin(float x) {
  if (!(std::fabs(x) <= 1)) return (x - x) / (x - x);  // NaN outside [-1, 1]
  if (x == 0) return x;
  const double d = x;
  return static_cast<float>(detail::atan2Finite(d, std::sqrt((1 - d) * (1 + d))));
}

inline float acos(float x) {
  if (!(std::fabs(x) <= 1)) return (x - x) / (x - x);
  const double d = x;
  return static_cast<float>(detail::atan2Finite(std::sqrt((1 - d) * (1 + d)), d));
}

}  // namespace kestrane::detmath
