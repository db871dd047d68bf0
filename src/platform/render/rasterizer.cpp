#include "platform/render/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

// The pixel loops of texture drawing are built twice, for processors with 32-byte vectors and
// for the rest, and the loader picks one when the program starts; every helper is inlined into
// them so that the wide build reaches the loops. Both give the same bytes. (Clang, which builds
// the fuzzing targets, does not take the two attributes together.)
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__)
#define KESTRANE_PIXEL_LOOPS __attribute__((target_clones("avx2", "default"), flatten))
#define KESTRANE_PIXEL_CLONES 1
#else
#define KESTRANE_PIXEL_LOOPS
#define KESTRANE_PIXEL_CLONES 0
#endif

namespace kestrane {

namespace {

bool wideAllowed = true;

// Whether long runs go thirty-two bytes at a time. That holds exactly where the loader picks
// the 32-byte build of the pixel loops, so the other build never runs its wide loops (it
// carries them only because both are made from one source).
bool wideVectors() {
#if KESTRANE_PIXEL_CLONES
  static const bool atHand = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return atHand && wideAllowed;
#else
  return false;
#endif
}

uint32_t step256(float v, float max) { return static_cast<uint32_t>(std::clamp(v, 0.0f, max) * 256.0f + 0.5f); }

// Premultiplied source over the destination pixel.
inline void blend(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  const uint32_t inv = 256 - (a + (a >> 7));
  d[0] = static_cast<uint8_t>(r + ((d[0] * inv) >> 8));
  d[1] = static_cast<uint8_t>(g + ((d[1] * inv) >> 8));
  d[2] = static_cast<uint8_t>(b + ((d[2] * inv) >> 8));
}

template <bool kWhite>
inline void put(uint8_t* d, Rgba8 s, const Tint& t) {
  uint32_t r = s.r, g = s.g, b = s.b, a = s.a;
  if constexpr (!kWhite) {
    a = (a * t.a) >> 8;
    r = std::min((r * t.r) >> 8, a);
    g = std::min((g * t.g) >> 8, a);
    b = std::min((b * t.b) >> 8, a);
  }
  if (a == 0) return;
  if (a == 255) {
    d[0] = static_cast<uint8_t>(r);
    d[1] = static_cast<uint8_t>(g);
    d[2] = static_cast<uint8_t>(b);
    return;
  }
  blend(d, r, g, b, a);
}

// The target's lookahead, kept in registers over one draw's rows and handed back at the end.
struct Ahead {
  explicit Ahead(const RasterTarget& fb) : home(fb.ahead), at(home ? *home : Lookahead{}) {}
  ~Ahead() {
    if (home) *home = at;
  }
  Ahead(const Ahead&) = delete;
  Ahead& operator=(const Ahead&) = delete;
  void fetch() { at.fetch(); }
  Lookahead* home;
  Lookahead at;
};

int clampInt(double v) {
  constexpr double lim = 1 << 30;
  return static_cast<int>(std::clamp(v, -lim, lim));
}

// Narrows [xs, xe) to the pixels x with 0 <= base + k * x < extent.
void clipSpan(double base, double k, double extent, int& xs, int& xe) {
  if (k == 0) {
    if (!(base >= 0 && base < extent)) xe = xs;
    return;
  }
  int lo, hi;
  if (k > 0) {
    lo = clampInt(std::ceil(-base / k));
    hi = clampInt(std::ceil((extent - base) / k));
  } else {
    lo = clampInt(std::floor((extent - base) / k)) + 1;
    hi = clampInt(std::floor(-base / k)) + 1;
  }
  xs = std::max(xs, lo);
  xe = std::min(xe, hi);
}

// n / k as clipSpan rounds it, from n times rk = 1 / k wherever the two cannot round to
// different whole numbers: the product is then more than a millionth from a whole number, and
// differs from the quotient by less than a billionth.
inline double quotient(double n, double k, double rk) {
  const double q = n * rk, f = q - std::floor(q);
  return std::fabs(q) < 0x1p20 && f > 1e-6 && f < 1 - 1e-6 ? q : n / k;
}

// clipSpan without its divisions (but where they are needed), for a k given with its inverse.
void clipSpan(double base, double k, double rk, double extent, int& xs, int& xe) {
  if (k == 0) {
    if (!(base >= 0 && base < extent)) xe = xs;
    return;
  }
  int lo, hi;
  if (k > 0) {
    lo = clampInt(std::ceil(quotient(-base, k, rk)));
    hi = clampInt(std::ceil(quotient(extent - base, k, rk)));
  } else {
    lo = clampInt(std::floor(quotient(extent - base, k, rk))) + 1;
    hi = clampInt(std::floor(quotient(-base, k, rk))) + 1;
  }
  xs = std::max(xs, lo);
  xe = std::min(xe, hi);
}

inline int wrapIndex(int64_t v, int n) {
  int64_t r = v % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

constexpr double kFixedOne = 4294967296.0;  // 32.32 fixed point for texel stepping
constexpr int64_t kUnitStep = int64_t{1} << 32;

// Texels drawn texel for pixel are blended sixteen bytes at a time (five pixels and a third).
// A byte's channel is its place modulo 3, so a tint comes in three patterns of sixteen
// multipliers, one for each channel a run of sixteen bytes can start on; the next sixteen
// bytes start one channel further on.
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Words8 = uint16_t __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little, "words are built from bytes low byte first");

inline Bytes16 load16(const uint8_t* p) {
  Bytes16 v;
  std::memcpy(&v, p, 16);
  return v;
}
inline void store16(uint8_t* p, Bytes16 v) { std::memcpy(p, &v, 16); }

// Sixteen bytes as two vectors of eight words, and back. The arithmetic of a byte times a
// multiplier of at most 256, shifted down by 8, is done in words; the result is the high byte
// of each product, which is how it is narrowed (written this way, both instruction sets get
// one unpack a half and one pack, with nothing to mask).
inline Words8 lowWords(Bytes16 v) {
  return reinterpret_cast<Words8>(
      __builtin_shufflevector(v, Bytes16{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}
inline Words8 highWords(Bytes16 v) {
  return reinterpret_cast<Words8>(
      __builtin_shufflevector(v, Bytes16{}, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}
inline Bytes16 highBytes(Words8 lo, Words8 hi) {
  return __builtin_shufflevector(reinterpret_cast<Bytes16>(lo), reinterpret_cast<Bytes16>(hi), 1, 3, 5, 7, 9, 11,
                                 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
}
// (a * m) >> 8 for each byte a and its multiplier (m <= 256).
inline Bytes16 scale(Bytes16 a, Words8 mLo, Words8 mHi) { return highBytes(lowWords(a) * mLo, highWords(a) * mHi); }

// What is left of the pixel behind a premultiplied texel of alpha a: 256 - a - a / 128 (256
// for a = 0, 0 for a = 255).
struct Inverse {
  explicit Inverse(Bytes16 a) {
    const Words8 l = lowWords(a), h = highWords(a);
    lo = 256 - l - (l >> 7);
    hi = 256 - h - (h >> 7);
  }
  Words8 lo, hi;
};

// Sixteen multipliers in words, as the low and high halves of a run of sixteen bytes.
struct Multipliers {
  Words8 lo, hi;
};

// Thirty-two bytes at a time, for long runs where the processor has the vectors. Their words
// are unpacked within each sixteen-byte half: the low words are bytes 0-7 and 16-23, the high
// words bytes 8-15 and 24-31, and multipliers are laid out the same way. They go by reference
// only, since passing them by value differs between the two builds.
using Bytes32 = uint8_t __attribute__((vector_size(32)));
using Words16 = uint16_t __attribute__((vector_size(32)));

struct WideMultipliers {
  Words16 lo, hi;
};

inline void load32(const uint8_t* p, Bytes32& v) { std::memcpy(&v, p, 32); }
inline void store32(uint8_t* p, const Bytes32& v) { std::memcpy(p, &v, 32); }
inline void wideWords(const Bytes32& v, Words16& lo, Words16& hi) {
  const Bytes32 z{};
  lo = reinterpret_cast<Words16>(__builtin_shufflevector(v, z, 0, 32, 1, 33, 2, 34, 3, 35, 4, 36, 5, 37, 6, 38, 7,
                                                         39, 16, 48, 17, 49, 18, 50, 19, 51, 20, 52, 21, 53, 22, 54,
                                                         23, 55));
  hi = reinterpret_cast<Words16>(__builtin_shufflevector(v, z, 8, 40, 9, 41, 10, 42, 11, 43, 12, 44, 13, 45, 14, 46,
                                                         15, 47, 24, 56, 25, 57, 26, 58, 27, 59, 28, 60, 29, 61, 30,
                                                         62, 31, 63));
}
inline void wideHighBytes(const Words16& lo, const Words16& hi, Bytes32& out) {
  out = __builtin_shufflevector(reinterpret_cast<Bytes32>(lo), reinterpret_cast<Bytes32>(hi), 1, 3, 5, 7, 9, 11, 13,
                                15, 33, 35, 37, 39, 41, 43, 45, 47, 17, 19, 21, 23, 25, 27, 29, 31, 49, 51, 53, 55, 57,
                                59, 61, 63);
}
inline void wideScale(const Bytes32& a, const Words16& mLo, const Words16& mHi, Bytes32& out) {
  Words16 lo, hi;
  wideWords(a, lo, hi);
  lo *= mLo;
  hi *= mHi;
  wideHighBytes(lo, hi, out);
}
inline void wideInverse(const Bytes32& a, Words16& lo, Words16& hi) {
  wideWords(a, lo, hi);
  lo = 256 - lo - (lo >> 7);
  hi = 256 - hi - (hi >> 7);
}

// What one texture draw writes with, worked out once per draw rather than per row.
struct Ink {
  explicit Ink(const Tint& tint) : t(tint), white(tint.white()), wide(wideVectors()) {
    // Sixteen bits hold a channel times its tint only up to a tint of 1; brighter tints (a
    // light above 1) take the pixel by pixel way.
    vector = t.r <= 256 && t.g <= 256 && t.b <= 256;
    channel[0] = t.r;
    channel[1] = t.g;
    channel[2] = t.b;
    if (white) return;  // white rows read none of what follows
    uint16_t pattern[3 + 15];
    for (int k = 0; k < 3; ++k) pattern[k] = static_cast<uint16_t>(channel[k]);
    for (int k = 3; k < 3 + 15; ++k) pattern[k] = pattern[k - 3];
    for (int phase = 0; phase < kPhases; ++phase) {
      std::memcpy(&tints[phase].lo, pattern + phase % 3, sizeof(Words8));
      std::memcpy(&tints[phase].hi, pattern + phase % 3 + 8, sizeof(Words8));
    }
    for (int k = 0; k < 8; ++k) alpha[k] = static_cast<uint16_t>(t.a);
    if (!wide) return;
    // A wide vector's second half starts 16 bytes on, one channel further.
    for (int phase = 0; phase < kWidePhases; ++phase) {
      WideMultipliers& w = wideTints[phase];
      std::memcpy(&w.lo, &tints[phase % 3].lo, sizeof(Words8));
      std::memcpy(reinterpret_cast<char*>(&w.lo) + sizeof(Words8), &tints[phase % 3 + 1].lo, sizeof(Words8));
      std::memcpy(&w.hi, &tints[phase % 3].hi, sizeof(Words8));
      std::memcpy(reinterpret_cast<char*>(&w.hi) + sizeof(Words8), &tints[phase % 3 + 1].hi, sizeof(Words8));
    }
    for (int k = 0; k < 16; ++k) wideAlpha[k] = static_cast<uint16_t>(t.a);
  }
  // The channel a run that starts at byte i of a row starts on.
  static int phaseOf(int i) { return static_cast<int>(static_cast<unsigned>(i) % 3u); }
  // Calls f(i, multipliers) for the vectors at from, from + 16, ... that start before `end`,
  // three at a time: their multipliers follow each other in `tints`.
  template <class F>
  void eachVector(int from, int end, F&& f) const {
    const Multipliers* m = tints + phaseOf(from);
    int i = from;
    for (; i + 32 < end; i += 48) {
      f(i, m[0]);
      f(i + 16, m[1]);
      f(i + 32, m[2]);
    }
    for (int k = 0; i < end; i += 16, ++k) f(i, m[k]);
  }
  // The same for wide vectors from `from`, 32 bytes apart: each starts two channels on.
  template <class F>
  void eachWideVector(int from, int end, F&& f) const {
    const WideMultipliers* m = wideTints + phaseOf(from);
    int i = from;
    for (; i + 64 < end; i += 96) {
      f(i, m[0]);
      f(i + 32, m[2]);
      f(i + 64, m[4]);
    }
    for (int k = 0; i < end; i += 32, k += 2) f(i, m[k]);
  }
  static constexpr int kPhases = 5;      // a run's channel and the two after it
  static constexpr int kWidePhases = 7;  // a run's channel and the next two runs'
  Tint t;
  bool white, wide, vector;
  uint32_t channel[3];                   // r, g, b tint
  Multipliers tints[kPhases];            // by the channel a run starts on
  Words8 alpha;                          // the tint's alpha in every lane
  WideMultipliers wideTints[kWidePhases];
  Words16 wideAlpha;
};

// Premultiplied texels over the frame, the same arithmetic as put() without its branches: a
// texel of alpha 0 leaves the pixel as it was (inverse 256, nothing added), an opaque one
// replaces it (inverse 0).
inline Bytes16 overWhite(Bytes16 d, Bytes16 s, Bytes16 a) {
  const Inverse inv(a);
  return scale(d, inv.lo, inv.hi) + s;
}

// The tinted texel is never brighter than its tinted alpha. An opaque tint leaves the alpha
// as it is.
template <bool kOpaque>
inline Bytes16 overTinted(Bytes16 d, Bytes16 s, Bytes16 a, const Multipliers& tint, Words8 tintAlpha) {
  if constexpr (!kOpaque) a = scale(a, tintAlpha, tintAlpha);
  const Bytes16 sw = scale(s, tint.lo, tint.hi);
  const Inverse inv(a);
  return scale(d, inv.lo, inv.hi) + (sw < a ? sw : a);
}

inline void wideOverWhite(const Bytes32& d, const Bytes32& s, const Bytes32& a, Bytes32& out) {
  Words16 lo, hi;
  wideInverse(a, lo, hi);
  wideScale(d, lo, hi, out);
  out += s;
}

template <bool kOpaque>
inline void wideOverTinted(const Bytes32& d, const Bytes32& s, const Bytes32& alpha, const WideMultipliers& tint,
                           const Words16& tintAlpha, Bytes32& out) {
  Bytes32 a = alpha;
  if constexpr (!kOpaque) wideScale(alpha, tintAlpha, tintAlpha, a);
  Bytes32 sw;
  wideScale(s, tint.lo, tint.hi, sw);
  Words16 lo, hi;
  wideInverse(a, lo, hi);
  wideScale(d, lo, hi, out);
  out += sw < a ? sw : a;
}

// Bytes [from, to) of a row of texels (rgb, with each byte's alpha in alpha3) over the same
// bytes of d; byte 0 is a pixel's first. The last sixteen bytes are worked out from the frame
// as it was before the others are written, and stored last: so a run of any length of at least
// sixteen bytes goes in whole vectors, without touching a byte beyond it.
template <bool kWhite, bool kOpaque>
void blendRun(uint8_t* __restrict d, const uint8_t* __restrict rgb, const uint8_t* __restrict alpha3, int from,
              int to, const Ink& ink) {
  const auto over = [&](int i, const Multipliers& m) {
    if constexpr (kWhite) return overWhite(load16(d + i), load16(rgb + i), load16(alpha3 + i));
    else return overTinted<kOpaque>(load16(d + i), load16(rgb + i), load16(alpha3 + i), m, ink.alpha);
  };
  const auto at = [&](int i) -> const Multipliers& { return ink.tints[Ink::phaseOf(i)]; };
  if (to - from == 16) {  // the soft end of a row beside its opaque middle, mostly
    store16(d + from, over(from, at(from)));
    return;
  }
  if (to - from < 16) {
    for (int i = from; i < to; ++i) {
      const uint32_t a = kWhite ? alpha3[i] : (alpha3[i] * ink.t.a) >> 8;
      const uint32_t c = kWhite ? rgb[i] : std::min((rgb[i] * ink.channel[i % 3]) >> 8, a);
      d[i] = static_cast<uint8_t>(c + ((d[i] * (256 - (a + (a >> 7)))) >> 8));
    }
    return;
  }
  if (ink.wide && to - from >= 32) {
    const auto wideOver = [&](int i, const WideMultipliers& m, Bytes32& out) {
      Bytes32 dv, sv, av;
      load32(d + i, dv);
      load32(rgb + i, sv);
      load32(alpha3 + i, av);
      if constexpr (kWhite) wideOverWhite(dv, sv, av, out);
      else wideOverTinted<kOpaque>(dv, sv, av, m, ink.wideAlpha, out);
    };
    const int last = to - 32;
    Bytes32 tail;
    wideOver(last, ink.wideTints[Ink::phaseOf(last)], tail);
    ink.eachWideVector(from, last, [&](int i, const WideMultipliers& m) {
      Bytes32 v;
      wideOver(i, m, v);
      store32(d + i, v);
    });
    store32(d + last, tail);
    return;
  }
  const int last = to - 16;
  const Bytes16 tail = over(last, at(last));
  ink.eachVector(from, last, [&](int i, const Multipliers& m) { store16(d + i, over(i, m)); });
  store16(d + last, tail);
}

template <bool kWhite>
void blendRun(uint8_t* __restrict d, const uint8_t* __restrict rgb, const uint8_t* __restrict alpha3, int from,
              int to, const Ink& ink) {
  if (kWhite) blendRun<true, true>(d, rgb, alpha3, from, to, ink);
  else if (ink.t.opaque()) blendRun<false, true>(d, rgb, alpha3, from, to, ink);
  else blendRun<false, false>(d, rgb, alpha3, from, to, ink);
}

// Bytes [from, to) of opaque texels (at least sixteen) put over d with an opaque tint: they
// replace what is there, so nothing of d is read and the last vector may overlap the one
// before it.
void copyRun(uint8_t* __restrict d, const uint8_t* __restrict rgb, int from, int to, const Ink& ink) {
  if (ink.wide && to - from >= 32) {
    if (ink.white) {
      Bytes32 v;
      for (int i = from; i < to - 32; i += 32) {
        load32(rgb + i, v);
        store32(d + i, v);
      }
      load32(rgb + to - 32, v);
      store32(d + to - 32, v);
      return;
    }
    const auto tinted = [&](int i, const WideMultipliers& m) {
      Bytes32 v, out;
      load32(rgb + i, v);
      wideScale(v, m.lo, m.hi, out);
      store32(d + i, out);
    };
    ink.eachWideVector(from, to - 32, tinted);
    tinted(to - 32, ink.wideTints[Ink::phaseOf(to - 32)]);
    return;
  }
  if (ink.white) {
    for (int i = from; i < to - 16; i += 16) store16(d + i, load16(rgb + i));
    store16(d + to - 16, load16(rgb + to - 16));
    return;
  }
  const auto tinted = [&](int i, const Multipliers& m) { store16(d + i, scale(load16(rgb + i), m.lo, m.hi)); };
  ink.eachVector(from, to - 16, tinted);
  tinted(to - 16, ink.tints[Ink::phaseOf(to - 16)]);
}

// Texels of a brighter tint, pixel by pixel.
void blendRunBright(uint8_t* d, const uint8_t* rgb, const uint8_t* alpha3, int n, const Tint& t) {
  for (int x = 0; x < n; ++x, d += 3, rgb += 3, alpha3 += 3) put<false>(d, {rgb[0], rgb[1], rgb[2], alpha3[0]}, t);
}

// One row drawn texel for pixel: texel columns [col, col + n) land on pixels from xs. Only the
// part of the row that shows is visited; its opaque middle is copied when the tint keeps it
// opaque, and the rest blended (each blended end at least a vector long).
template <bool kWhite>
inline void rowExact(uint8_t* dst, const Texture& tex, int texY, int col, int n, int xs, const Ink& ink) {
  const Texture::RowShape& shape = tex.shape(texY);
  const int b = std::max(shape.visible.begin, col), e = std::min(shape.visible.end, col + n);
  if (b >= e) return;
  // Both rows from texel column b, pixel for texel.
  uint8_t* d = dst + (xs + b - col) * 3;
  const uint8_t* rgb = tex.rgbRow(texY) + b * 3;
  const uint8_t* alpha3 = tex.alpha3Row(texY) + b * 3;
  const int bytes = (e - b) * 3;
  const int copyFrom = std::max((shape.opaque.begin - b) * 3, 16);
  const int copyTo = std::min((shape.opaque.end - b) * 3, bytes - 16);
  if ((kWhite || ink.t.opaque()) && copyTo - copyFrom >= 16) {
    blendRun<kWhite>(d, rgb, alpha3, 0, copyFrom, ink);
    copyRun(d, rgb, copyFrom, copyTo, ink);
    blendRun<kWhite>(d, rgb, alpha3, copyTo, bytes, ink);
  } else {
    blendRun<kWhite>(d, rgb, alpha3, 0, bytes, ink);
  }
}

// The same for a row drawn whole, every texel column from pixel xs on: the texture has its
// bytes worked out.
template <bool kWhite>
inline void rowWhole(uint8_t* dst, const Texture& tex, int texY, int xs, const Ink& ink) {
  const Texture::RowBytes& r = tex.rowBytes(texY);
  if (r.bytes == 0) return;
  uint8_t* d = dst + xs * 3 + r.begin;
  const uint8_t* rgb = tex.rgbRow(texY) + r.begin;
  const uint8_t* alpha3 = tex.alpha3Row(texY) + r.begin;
  if ((kWhite || ink.t.opaque()) && r.copyTo > r.copyFrom) {
    blendRun<kWhite>(d, rgb, alpha3, 0, r.copyFrom, ink);
    copyRun(d, rgb, r.copyFrom, r.copyTo, ink);
    blendRun<kWhite>(d, rgb, alpha3, r.copyTo, r.bytes, ink);
  } else {
    blendRun<kWhite>(d, rgb, alpha3, 0, r.bytes, ink);
  }
}

// A texel coordinate in 32.32 fixed point stepping along a row; with wrapping it is kept within
// one repeat of the texture, so that finding the texel takes no division.
template <bool kWrap>
struct TexelStep {
  TexelStep(double start, double step, int size)
      : at(static_cast<int64_t>(std::floor(start * kFixedOne))), by(static_cast<int64_t>(step * kFixedOne)),
        period(static_cast<int64_t>(size) << 32), last(size - 1) {
    if constexpr (kWrap) {
      at %= period;
      if (at < 0) at += period;
      by %= period;  // now one step passes the end of a repeat at most once
    }
  }
  int index() const {
    if constexpr (kWrap) return static_cast<int>(at >> 32);
    else return static_cast<int>(std::clamp<int64_t>(at >> 32, 0, last));
  }
  void advance() {
    at += by;
    if constexpr (kWrap) {
      if (at >= period) at -= period;
      if (at < 0) at += period;
    }
  }
  // The same as k calls of advance().
  void skip(int k) {
    at += k * by;
    if constexpr (kWrap) {
      at %= period;
      if (at < 0) at += period;
    }
  }
  // Whether the coordinates of this pixel and the n - 1 after it all fall inside the texture
  // as they are, so that none needs clamping: they move one way, so the first and last tell.
  bool inside(int n) const {
    int64_t end;
    if (__builtin_mul_overflow(int64_t{n - 1}, by, &end) || __builtin_add_overflow(end, at, &end)) return false;
    return at >= 0 && at < period && end >= 0 && end < period;
  }
  int64_t at, by, period;
  int last;
};

// Texels gathered along a row, a piece at a time, and the same texels packed for blending like
// a row drawn texel for pixel. A texel is held as it lies in memory: red in the low byte, alpha
// in the high one.
struct Gathered {
  static constexpr int kPiece = 128;
  uint32_t texels[kPiece + 16];  // packing reads up to fifteen past the piece
  uint8_t rgb[(kPiece + 16) * 3], alpha3[(kPiece + 16) * 3];
};
inline uint32_t alphaOf(uint32_t texel) { return texel >> 24; }

// The texels of n pixels from where the steps are, the steps moved on past them.
template <bool kWrap>
inline void gatherTexels(uint32_t* out, int n, const Texture& tex, TexelStep<kWrap>& cu, TexelStep<kWrap>& cv) {
  // Copied out of the texture: stores into the frame could otherwise alias them.
  const Rgba8* texels = tex.row(0);
  const size_t w = static_cast<size_t>(tex.width());
  if (!kWrap && cu.inside(n) && cv.inside(n)) {
    int64_t u = cu.at, v = cv.at;
    const int64_t du = cu.by, dv = cv.by;
    for (int k = 0; k < n; ++k, u += du, v += dv)
      std::memcpy(out + k, texels + static_cast<size_t>(v >> 32) * w + static_cast<size_t>(u >> 32), 4);
    cu.at = u;
    cv.at = v;
    return;
  }
  for (int k = 0; k < n; ++k, cu.advance(), cv.advance())
    std::memcpy(out + k, texels + static_cast<size_t>(cv.index()) * w + static_cast<size_t>(cu.index()), 4);
}

// Texels [0, n) as packed rgb and each byte's alpha, sixteen texels to forty-eight bytes of each
// at a time (the last sixteen may read up to fifteen texels past n, and write past 3n).
inline void packTexels(const uint32_t* texels, int n, uint8_t* rgb, uint8_t* alpha3) {
  const auto* in = reinterpret_cast<const uint8_t*>(texels);
  for (int k = 0; k < n; k += 16, in += 64, rgb += 48, alpha3 += 48) {
    const Bytes16 a = load16(in), b = load16(in + 16), c = load16(in + 32), d = load16(in + 48);
    store16(rgb, __builtin_shufflevector(a, b, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20));
    store16(rgb + 16, __builtin_shufflevector(b, c, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20, 21, 22, 24, 25));
    store16(rgb + 32, __builtin_shufflevector(c, d, 10, 12, 13, 14, 16, 17, 18, 20, 21, 22, 24, 25, 26, 28, 29, 30));
    store16(alpha3, __builtin_shufflevector(a, b, 3, 3, 3, 7, 7, 7, 11, 11, 11, 15, 15, 15, 19, 19, 19, 23));
    store16(alpha3 + 16, __builtin_shufflevector(b, c, 7, 7, 11, 11, 11, 15, 15, 15, 19, 19, 19, 23, 23, 23, 27, 27));
    store16(alpha3 + 32,
            __builtin_shufflevector(c, d, 11, 15, 15, 15, 19, 19, 19, 23, 23, 23, 27, 27, 27, 31, 31, 31));
  }
}

// The gathered texels of n pixels from d over them. What shows of them is blended like a row
// drawn texel for pixel: texels of alpha 0 at either end are passed over (they leave the frame as
// it is), and an opaque middle is copied when the tint keeps it opaque.
inline void blendGathered(uint8_t* d, Gathered& g, int n, const Ink& ink) {
  const uint32_t* t = g.texels;
  int b = 0, e = n;
  while (b < e && alphaOf(t[b]) == 0) ++b;
  while (e > b && alphaOf(t[e - 1]) == 0) --e;
  if (b == e) return;
  d += b * 3;
  if (!ink.vector) {
    for (int k = b; k < e; ++k, d += 3) {
      const uint32_t c = t[k];
      put<false>(d, {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(alphaOf(c))}, ink.t);
    }
    return;
  }
  packTexels(t + b, e - b, g.rgb, g.alpha3);
  const auto blend = [&](int from, int to) {
    if (ink.white) blendRun<true>(d, g.rgb, g.alpha3, from, to, ink);
    else blendRun<false>(d, g.rgb, g.alpha3, from, to, ink);
  };
  const int bytes = (e - b) * 3;
  if (ink.white || ink.t.opaque()) {
    int ob = b, oe = e;
    while (ob < oe && alphaOf(t[ob]) != 255) ++ob;
    while (oe > ob && alphaOf(t[oe - 1]) != 255) --oe;
    uint32_t all = ~0u;
    for (int k = ob; k < oe; ++k) all &= t[k];
    const int copyFrom = std::max((ob - b) * 3, 16), copyTo = std::min((oe - b) * 3, bytes - 16);
    if (alphaOf(all) == 255 && copyTo - copyFrom >= 16) {
      blend(0, copyFrom);
      copyRun(d, g.rgb, copyFrom, copyTo, ink);
      blend(copyTo, bytes);
      return;
    }
  }
  blend(0, bytes);
}

// Sixteen texels of a row gathered straight into vectors, four texels to a vector as they lie
// in memory, and the forty-eight bytes they put over the frame. Going through memory instead
// would have each sixteen-byte load wait for the four-byte stores it read to leave the core.
// Everything here is written out in plain values rather than arrays of vectors, and the
// coordinates step one texel at a time, so that the loop keeps its values in registers.
using Texels4 = uint32_t __attribute__((vector_size(16)));
using Pair64 = uint64_t __attribute__((vector_size(16)));
constexpr uint64_t kTwoAlphas = 0xff000000ff000000u;

// The texel at fixed-point (u, v), which lies inside the texture.
inline uint32_t texelAt(const Rgba8* texels, size_t w, int64_t u, int64_t v) {
  uint32_t t;
  std::memcpy(&t, texels + static_cast<size_t>(v >> 32) * w + static_cast<size_t>(u >> 32), 4);
  return t;
}

// Four pixels' texels from (u, v) on; the coordinates are moved on past them.
inline Texels4 gatherFour(const Rgba8* texels, size_t w, int64_t& u, int64_t& v, int64_t du, int64_t dv) {
  const auto next = [&] {
    const uint32_t t = texelAt(texels, w, u, v);
    u += du;
    v += dv;
    return t;
  };
  const uint32_t t0 = next(), t1 = next(), t2 = next(), t3 = next();
  return Texels4{t0, t1, t2, t3};
}

// What sixteen texels (four in each of q0..q3, in pixel order) make of the forty-eight bytes of
// frame at d, which start on a pixel, so that the three vectors start on red, green and blue:
// false when they leave it as it is. All opaque under an opaque tint, they replace it.
template <bool kWhite, bool kOpaque>
inline bool overSixteen(const uint8_t* d, Texels4 q0, Texels4 q1, Texels4 q2, Texels4 q3, const Ink& ink,
                        Bytes16& o0, Bytes16& o1, Bytes16& o2) {
  const Pair64 any = reinterpret_cast<Pair64>(q0 | q1 | q2 | q3);
  if (((any[0] | any[1]) & kTwoAlphas) == 0) return false;
  const Bytes16 a = reinterpret_cast<Bytes16>(q0), b = reinterpret_cast<Bytes16>(q1),
                c = reinterpret_cast<Bytes16>(q2), e = reinterpret_cast<Bytes16>(q3);
  // The packed rgb bytes and each byte's alpha, as packTexels makes them.
  const Bytes16 r0 = __builtin_shufflevector(a, b, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20);
  const Bytes16 r1 = __builtin_shufflevector(b, c, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20, 21, 22, 24, 25);
  const Bytes16 r2 = __builtin_shufflevector(c, e, 10, 12, 13, 14, 16, 17, 18, 20, 21, 22, 24, 25, 26, 28, 29, 30);
  if constexpr (kOpaque) {
    const Pair64 all = reinterpret_cast<Pair64>(q0 & q1 & q2 & q3);
    if ((all[0] & all[1] & kTwoAlphas) == kTwoAlphas) {
      if constexpr (kWhite) {
        o0 = r0;
        o1 = r1;
        o2 = r2;
      } else {
        o0 = scale(r0, ink.tints[0].lo, ink.tints[0].hi);
        o1 = scale(r1, ink.tints[1].lo, ink.tints[1].hi);
        o2 = scale(r2, ink.tints[2].lo, ink.tints[2].hi);
      }
      return true;
    }
  }
  const Bytes16 a0 = __builtin_shufflevector(a, b, 3, 3, 3, 7, 7, 7, 11, 11, 11, 15, 15, 15, 19, 19, 19, 23);
  const Bytes16 a1 = __builtin_shufflevector(b, c, 7, 7, 11, 11, 11, 15, 15, 15, 19, 19, 19, 23, 23, 23, 27, 27);
  const Bytes16 a2 = __builtin_shufflevector(c, e, 11, 15, 15, 15, 19, 19, 19, 23, 23, 23, 27, 27, 27, 31, 31, 31);
  if constexpr (kWhite) {
    o0 = overWhite(load16(d), r0, a0);
    o1 = overWhite(load16(d + 16), r1, a1);
    o2 = overWhite(load16(d + 32), r2, a2);
  } else {
    o0 = overTinted<kOpaque>(load16(d), r0, a0, ink.tints[0], ink.alpha);
    o1 = overTinted<kOpaque>(load16(d + 16), r1, a1, ink.tints[1], ink.alpha);
    o2 = overTinted<kOpaque>(load16(d + 32), r2, a2, ink.tints[2], ink.alpha);
  }
  return true;
}

// n >= 16 pixels from d, their coordinates starting at (u, v) and stepping by (du, dv), none of
// them outside the texture: sixteen at a time, the last sixteen worked out from the frame as it
// was and stored last, so that a row of any length goes in whole vectors.
template <bool kWhite, bool kOpaque>
void rowSixteens(uint8_t* d, const Texture& tex, int n, int64_t u, int64_t du, int64_t v, int64_t dv,
                 const Ink& ink) {
  const Rgba8* texels = tex.row(0);
  const size_t w = static_cast<size_t>(tex.width());
  // Sixteen pixels from `at`, their coordinates moved on past them.
  const auto sixteen = [&](const uint8_t* at, int64_t& cu, int64_t& cv, Bytes16& o0, Bytes16& o1, Bytes16& o2) {
    const Texels4 q0 = gatherFour(texels, w, cu, cv, du, dv);
    const Texels4 q1 = gatherFour(texels, w, cu, cv, du, dv);
    const Texels4 q2 = gatherFour(texels, w, cu, cv, du, dv);
    const Texels4 q3 = gatherFour(texels, w, cu, cv, du, dv);
    return overSixteen<kWhite, kOpaque>(at, q0, q1, q2, q3, ink, o0, o1, o2);
  };
  uint8_t* tailAt = d + (n - 16) * 3;
  int64_t tu = u + (n - 16) * du, tv = v + (n - 16) * dv;
  Bytes16 t0, t1, t2;
  const bool tailShows = sixteen(tailAt, tu, tv, t0, t1, t2);
  for (int k = 0; k < n - 16; k += 16, d += 48) {
    Bytes16 o0, o1, o2;
    if (sixteen(d, u, v, o0, o1, o2)) {
      store16(d, o0);
      store16(d + 16, o1);
      store16(d + 32, o2);
    }
  }
  if (tailShows) {
    store16(tailAt, t0);
    store16(tailAt + 16, t1);
    store16(tailAt + 32, t2);
  }
}

// A row whose texels are picked pixel by pixel (scaled, mirrored or turned: u and v step along
// it), from pixel xs to xe, the steps at xs: the texels are gathered a piece of the row at a time
// and blended like a row drawn texel for pixel.
template <bool kWrap>
void rowPicked(uint8_t* dst, const Texture& tex, int xs, int xe, TexelStep<kWrap> cu, TexelStep<kWrap> cv,
               const Ink& ink) {
  // Rows of sixteen pixels or more whose texels need no clamping go straight from the texture
  // to the frame; the rest through the buffers.
  if (!kWrap && xe - xs >= 16 && ink.vector && cu.inside(xe - xs) && cv.inside(xe - xs)) {
    uint8_t* d = dst + xs * 3;
    const int n = xe - xs;
    if (ink.white) rowSixteens<true, true>(d, tex, n, cu.at, cu.by, cv.at, cv.by, ink);
    else if (ink.t.opaque()) rowSixteens<false, true>(d, tex, n, cu.at, cu.by, cv.at, cv.by, ink);
    else rowSixteens<false, false>(d, tex, n, cu.at, cu.by, cv.at, cv.by, ink);
    return;
  }
  Gathered g;
  for (int x = xs; x < xe;) {
    const int n = std::min(Gathered::kPiece, xe - x);
    gatherTexels(g.texels, n, tex, cu, cv);
    std::fill_n(g.texels + n, 16, 0u);
    blendGathered(dst + x * 3, g, n, ink);
    x += n;
  }
}

void rowPicked(uint8_t* dst, const Texture& tex, bool wrap, int xs, int xe, double u, double du, double v, double dv,
               const Ink& ink) {
  if (wrap) rowPicked<true>(dst, tex, xs, xe, {u, du, tex.width()}, {v, dv, tex.height()}, ink);
  else rowPicked<false>(dst, tex, xs, xe, {u, du, tex.width()}, {v, dv, tex.height()}, ink);
}

// Indices whose pixel centres lie in [lo, hi], cut to [begin, end).
void centreRange(float lo, float hi, int begin, int end, int& first, int& last) {
  first = std::max(begin, clampInt(std::ceil(static_cast<double>(lo) - 0.5)));
  last = std::min(end - 1, clampInt(std::floor(static_cast<double>(hi) - 0.5)));
}

// A texture draw's map from the screen back to texel space: at the centre of pixel (x, y) the
// texel coordinate is (uBase + ia x + ib y, vBase + ic x + ie y). Only [0, eu) x [0, ev) of
// texel space is drawn, which covers at most the pixels [x0, x1] x [y0, y1].
struct Mapping {
  double eu, ev, ia, ib, ic, ie, uBase, vBase;
  double inverseA, inverseC;  // 1 / ia and 1 / ic
  int x0, x1, y0, y1;
  bool upright() const { return ib == 0 && ic == 0; }
  // The pixels [xs, xe) of a row whose centres fall in the drawn part (a turned map's).
  void rowSpan(int y, int& xs, int& xe) const {
    xs = x0;
    xe = x1 + 1;
    clipSpan(uBase + ib * y, ia, eu, xs, xe);
    clipSpan(vBase + ie * y, ic, ev, xs, xe);
  }
  // The same span, found without dividing in all but the rarest rows.
  void quickRowSpan(int y, int& xs, int& xe) const {
    xs = x0;
    xe = x1 + 1;
    clipSpan(uBase + ib * y, ia, inverseA, eu, xs, xe);
    clipSpan(vBase + ie * y, ic, inverseC, ev, xs, xe);
  }
  // Where a turned row's sampling starts: the texel coordinate at pixel xs, shifted by the draw's
  // offsets.
  void rowStart(int y, int xs, const TextureDraw& d, double& u, double& v) const {
    u = uBase + ib * y + ia * xs + d.offsetU;
    v = vBase + ie * y + ic * xs + d.offsetV;
  }
};

// False when the draw cannot show anything.
bool mapOf(const RasterTarget& fb, const TextureDraw& d, Mapping& m) {
  if (!d.texture || d.texture->width() == 0 || d.texture->height() == 0 || fb.width == 0) return false;
  if (d.tint.a == 0) return false;
  const Texture& tex = *d.texture;
  double& eu = m.eu;
  double& ev = m.ev;
  eu = d.extentU;
  ev = d.extentV;
  if (!d.wrap) {
    eu = std::min<double>(eu, tex.width());
    ev = std::min<double>(ev, tex.height());
  }
  if (eu <= 0 || ev <= 0) return false;
  const double det = static_cast<double>(d.du.x) * d.dv.y - static_cast<double>(d.dv.x) * d.du.y;
  if (std::fabs(det) < 1e-12) return false;
  // Screen to texel space: the inverse of [du dv].
  m.ia = d.dv.y / det;
  m.ib = -d.dv.x / det;
  m.ic = -d.du.y / det;
  m.ie = d.du.x / det;

  const Vector2 corners[4] = {d.origin, d.origin + d.du * static_cast<float>(eu), d.origin + d.dv * static_cast<float>(ev),
                              d.origin + d.du * static_cast<float>(eu) + d.dv * static_cast<float>(ev)};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vector2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  centreRange(minY, maxY, fb.rowBegin, fb.rowEnd, m.y0, m.y1);
  centreRange(minX, maxX, 0, fb.width, m.x0, m.x1);
  if (m.y0 > m.y1 || m.x0 > m.x1) return false;
  // Rounding noise of an unturned sprite: a cross term that moves a texel coordinate by less
  // than a thousandth of a texel over the whole box counts as none.
  if (std::fabs(m.ib) * (maxY - minY + 1) < 1e-3) m.ib = 0;
  if (std::fabs(m.ic) * (maxX - minX + 1) < 1e-3) m.ic = 0;
  m.uBase = m.ia * (0.5 - d.origin.x) - m.ib * d.origin.y + m.ib * 0.5;
  m.vBase = m.ic * (0.5 - d.origin.x) - m.ie * d.origin.y + m.ie * 0.5;
  m.inverseA = m.ia != 0 ? 1 / m.ia : 0;
  m.inverseC = m.ic != 0 ? 1 / m.ic : 0;
  return true;
}

// The texture's hull over the pixel centres of a turned draw, widened by a margin far beyond
// the rounding of the texel steps: a pixel outside it could only show a texel of alpha 0, which
// leaves the frame as it is. Each side of the hull that cuts into the drawn part is a line
// a u + b v + c = 0, which crosses row y at x = at + perRow * y; the pixels inside lie on one
// side of it. A texture that repeats, or is shifted (and so clamped onto its edge), is not
// narrowed.
struct HullClip {
  HullClip(const Texture& tex, const Mapping& m, const TextureDraw& d) {
    if (d.wrap || d.offsetU != 0 || d.offsetV != 0) return;
    const Texture::Hull& h = tex.hull();
    if (h.empty) {
      nothing = true;
      return;
    }
    // Inside where a u + b v + c >= 0; a side the drawn part lies within cuts nothing.
    const auto add = [&](double a, double b, double c, bool cuts) {
      if (!cuts) return;
      const double k = a * m.ia + b * m.ic, f0 = a * m.uBase + b * m.vBase + c + kMargin, fy = a * m.ib + b * m.ie;
      // Less than a millionth of a texel over the widest row counts as no change along it.
      if (std::fabs(k) * (m.x1 + 1) < 1e-6) {
        flat[flats++] = {f0, fy};
        return;
      }
      Line& l = k > 0 ? starts[startCount++] : ends[endCount++];
      l = {-f0 / k, -fy / k};
    };
    const double eu = m.eu, ev = m.ev;
    add(1, 0, -h.uMin, h.uMin > 0);
    add(-1, 0, h.uMax, h.uMax < eu);
    add(0, 1, -h.vMin, h.vMin > 0);
    add(0, -1, h.vMax, h.vMax < ev);
    add(1, 1, -h.sumMin, h.sumMin > 0);
    add(-1, -1, h.sumMax, h.sumMax < eu + ev);
    add(1, -1, -h.diffMin, h.diffMin > -ev);
    add(-1, 1, h.diffMax, h.diffMax < eu);
  }
  // Narrows row y's pixels [xs, xe) to the hull.
  void narrow(int y, int& xs, int& xe) const {
    const double row = y;
    for (int i = 0; i < flats; ++i)
      if (flat[i].at + flat[i].perRow * row < -1e-6) xe = xs;
    for (int i = 0; i < startCount; ++i) xs = std::max(xs, clampInt(std::ceil(starts[i].at + starts[i].perRow * row)));
    for (int i = 0; i < endCount; ++i) xe = std::min(xe, clampInt(std::floor(ends[i].at + ends[i].perRow * row)) + 1);
  }
  static constexpr double kMargin = 1.0 / 256;  // of a texel
  struct Line {
    double at, perRow;
  } starts[8], ends[8], flat[8];  // flat: the side's value itself, which does not change along a row
  int startCount = 0, endCount = 0, flats = 0;
  bool nothing = false;  // no texel shows
};

// A plain colour, premultiplied, ready to fill runs of pixels with: sixteen bytes of it for
// each channel a run can start on, and what is left of the pixel behind it.
struct Paint {
  explicit Paint(Rgba8 c) : a(c.a), inv(static_cast<uint16_t>(256 - (c.a + (c.a >> 7)))) {
    const Bytes16 channels = {static_cast<uint8_t>((c.r * c.a + 127u) / 255u),
                              static_cast<uint8_t>((c.g * c.a + 127u) / 255u),
                              static_cast<uint8_t>((c.b * c.a + 127u) / 255u)};
    pattern[0] = __builtin_shufflevector(channels, channels, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0);
    pattern[1] = __builtin_shufflevector(channels, channels, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1);
    pattern[2] = __builtin_shufflevector(channels, channels, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2);
    for (int k = 0; k < 8; ++k) invs[k] = inv;
  }
  // Calls f(i, bytes) for the vectors at 0, 16, ... that start before `end`, three at a time.
  template <class F>
  void eachVector(int end, F&& f) const {
    int i = 0;
    for (; i + 32 < end; i += 48) {
      f(i, pattern[0]);
      f(i + 16, pattern[1]);
      f(i + 32, pattern[2]);
    }
    for (int k = 0; i < end; i += 16, ++k) f(i, pattern[k]);
  }
  uint32_t a;
  uint16_t inv;
  Bytes16 pattern[3];  // by the channel a run starts on
  Words8 invs;         // inv in every lane
};

// Pixels [xs, xe) of a row in the paint: sixteen bytes at a time, the last sixteen overlapping
// the ones before and worked out from the row as it was (so that a blend is not done twice).
void fillSpan(uint8_t* row, int xs, int xe, const Paint& p) {
  if (p.a == 0 || xs >= xe) return;
  uint8_t* d = row + xs * 3;
  const int bytes = (xe - xs) * 3;
  if (bytes < 16) {
    for (int i = 0; i < bytes; ++i)
      d[i] = p.a == 255 ? p.pattern[0][i] : static_cast<uint8_t>(p.pattern[0][i] + ((d[i] * uint32_t{p.inv}) >> 8));
    return;
  }
  const int last = bytes - 16;
  const Bytes16& tailPattern = p.pattern[Ink::phaseOf(last)];
  if (p.a == 255) {
    p.eachVector(last, [&](int i, const Bytes16& v) { store16(d + i, v); });
    store16(d + last, tailPattern);
    return;
  }
  const auto over = [&](int i, const Bytes16& v) { return scale(load16(d + i), p.invs, p.invs) + v; };
  const Bytes16 tail = over(last, tailPattern);
  p.eachVector(last, [&](int i, const Bytes16& v) { store16(d + i, over(i, v)); });
  store16(d + last, tail);
}

// One row of texels from `xs` to `xe`, all from texel row texY, stepped through it (scaled or
// mirrored).
void drawRow(uint8_t* dst, const Texture& tex, int texY, bool wrap, int xs, int xe, double u, double du,
             const Ink& ink) {
  rowPicked(dst, tex, wrap, xs, xe, u, du, texY + 0.5, 0, ink);
}

// The rows of a turned draw: each row's span inside the drawn part, narrowed to what shows,
// its texels gathered along it. The texels are stepped to from the span's start, as if every
// pixel of it were drawn.
template <bool kWhite, bool kOpaque>
inline void turnedRows(const RasterTarget& fb, const TextureDraw& d, const Mapping& m, const HullClip& hull,
                       const Ink& ink, Ahead& ahead) {
  const Texture& tex = *d.texture;
  if (d.wrap) {
    for (int y = m.y0; y <= m.y1; ++y, ahead.fetch()) {
      int xs, xe;
      m.quickRowSpan(y, xs, xe);
      if (xs >= xe) continue;
      double u, v;
      m.rowStart(y, xs, d, u, v);
      rowPicked(fb.row(y), tex, xs, xe, TexelStep<true>(u, m.ia, tex.width()), TexelStep<true>(v, m.ic, tex.height()),
                ink);
    }
    return;
  }
  // The rows' spans and first coordinates are worked out a few rows at a time before those rows
  // are drawn, so that the one does not wait on the other.
  struct Row {
    int y, from, to;
    int64_t u, v;  // at pixel `from`
  };
  constexpr int kRows = 64;
  Row rows[kRows];
  const TexelStep<false> stepU(0, m.ia, tex.width()), stepV(0, m.ic, tex.height());
  for (int first = m.y0; first <= m.y1; first += kRows) {
    const int last = std::min(m.y1, first + kRows - 1);
    int count = 0;
    for (int y = first; y <= last; ++y) {
      int xs, xe;
      m.quickRowSpan(y, xs, xe);
      if (xs >= xe) continue;
      int from = xs, to = xe;
      hull.narrow(y, from, to);
      if (from >= to) continue;
      double u, v;
      m.rowStart(y, xs, d, u, v);
      TexelStep<false> cu = stepU, cv = stepV;
      cu.at = static_cast<int64_t>(std::floor(u * kFixedOne));
      cv.at = static_cast<int64_t>(std::floor(v * kFixedOne));
      cu.skip(from - xs);
      cv.skip(from - xs);
      rows[count++] = {y, from, to, cu.at, cv.at};
    }
    for (int i = 0; i < count; ++i) {
      const Row& r = rows[i];
      TexelStep<false> cu = stepU, cv = stepV;
      cu.at = r.u;
      cv.at = r.v;
      const int n = r.to - r.from;
      if (n >= 16 && ink.vector && cu.inside(n) && cv.inside(n))
        rowSixteens<kWhite, kOpaque>(fb.row(r.y) + r.from * 3, tex, n, cu.at, cu.by, cv.at, cv.by, ink);
      else
        rowPicked(fb.row(r.y), tex, r.from, r.to, cu, cv, ink);
      ahead.fetch();
    }
    for (int i = count; i <= last - first; ++i) ahead.fetch();
  }
}

// A turned draw, built on its own rather than inlined into drawTexture with the upright paths:
// in one body with them, the row loop kept too few of its values in registers.
KESTRANE_PIXEL_LOOPS __attribute__((noinline)) void drawTurned(const RasterTarget& fb, const TextureDraw& d,
                                                               const Mapping& m, Ahead& ahead) {
  const HullClip hull(*d.texture, m, d);
  if (hull.nothing) return;
  const Ink ink(d.tint);
  if (ink.white) turnedRows<true, true>(fb, d, m, hull, ink, ahead);
  else if (ink.t.opaque()) turnedRows<false, true>(fb, d, m, hull, ink, ahead);
  else turnedRows<false, false>(fb, d, m, hull, ink, ahead);
}

}  // namespace

void setWideVectors(bool allowed) { wideAllowed = allowed; }

Tint tintOf(Color c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  return {step256(c.r * a, kMaxTint), step256(c.g * a, kMaxTint), step256(c.b * a, kMaxTint), step256(a, 1)};
}

KESTRANE_PIXEL_LOOPS void drawTexture(const RasterTarget& fb, const TextureDraw& d) {
  Mapping m;
  if (!mapOf(fb, d, m)) return;
  const Texture& tex = *d.texture;
  Ahead ahead(fb);
  const double eu = m.eu, ev = m.ev, ia = m.ia, ie = m.ie, uBase = m.uBase, vBase = m.vBase;
  const int x0 = m.x0, x1 = m.x1, y0 = m.y0, y1 = m.y1;

  if (m.upright()) {
    // Upright: u follows the column and v the row, so both spans are found once.
    int xs = x0, xe = x1 + 1, ys = y0, ye = y1 + 1;
    clipSpan(uBase, ia, eu, xs, xe);
    clipSpan(vBase, ie, ev, ys, ye);
    if (xs >= xe || ys >= ye) return;
    const double u = uBase + ia * xs + d.offsetU;
    // Texel for pixel when a step of one pixel is one texel, to within a hundredth of a texel
    // over the whole row.
    const bool exact = !d.wrap && std::fabs(ia - 1.0) * (xe - xs) < 0.01 && d.offsetU == 0 && d.offsetV == 0;
    const Ink ink(d.tint);
    int64_t vf = static_cast<int64_t>(std::floor((vBase + ie * ys + d.offsetV) * kFixedOne));
    const int64_t vStep = static_cast<int64_t>(ie * kFixedOne);
    const auto texRow = [&](int64_t fixed) {
      const int64_t cv = fixed >> 32;
      return d.wrap ? wrapIndex(cv, tex.height()) : static_cast<int>(std::clamp<int64_t>(cv, 0, tex.height() - 1));
    };
    if (exact) {
      // The same texel columns on every row.
      const int col = std::clamp(static_cast<int>(std::floor(u)), 0, tex.width() - 1);
      const int n = std::min(xe - xs, tex.width() - col);
      if (!ink.vector) {
        for (int y = ys; y < ye; ++y, vf += vStep, ahead.fetch()) {
          const int texY = texRow(vf);
          blendRunBright(fb.row(y) + xs * 3, tex.rgbRow(texY) + col * 3, tex.alpha3Row(texY) + col * 3, n, ink.t);
        }
      } else if (col == 0 && n == tex.width()) {
        // The whole of every row, mostly one texel row a pixel row down (or up): when the
        // fraction of the texel coordinate stays within one texel over all the rows, the rows
        // follow each other and none needs keeping inside the texture.
        const int64_t first = vf >> 32, rows = ye - ys;
        const int step = vStep < 0 ? -1 : 1;
        const int64_t drift = vStep - step * kUnitStep, fraction = vf - first * kUnitStep;
        const int64_t lastFraction = fraction + (rows - 1) * drift, lastRow = first + (rows - 1) * step;
        const bool unit = std::abs(drift) < kUnitStep && lastFraction >= 0 && lastFraction < kUnitStep && first >= 0 &&
                          first < tex.height() && lastRow >= 0 && lastRow < tex.height();
        const auto each = [&](auto&& row) {
          if (unit) {
            for (int y = ys, texY = static_cast<int>(first); y < ye; ++y, texY += step, ahead.fetch())
              row(fb.row(y), texY);
          } else {
            for (int y = ys; y < ye; ++y, vf += vStep, ahead.fetch()) row(fb.row(y), texRow(vf));
          }
        };
        if (ink.white) each([&](uint8_t* dst, int texY) { rowWhole<true>(dst, tex, texY, xs, ink); });
        else each([&](uint8_t* dst, int texY) { rowWhole<false>(dst, tex, texY, xs, ink); });
      } else if (ink.white) {
        for (int y = ys; y < ye; ++y, vf += vStep, ahead.fetch())
          rowExact<true>(fb.row(y), tex, texRow(vf), col, n, xs, ink);
      } else {
        for (int y = ys; y < ye; ++y, vf += vStep, ahead.fetch())
          rowExact<false>(fb.row(y), tex, texRow(vf), col, n, xs, ink);
      }
      return;
    }
    for (int y = ys; y < ye; ++y, vf += vStep, ahead.fetch())
      drawRow(fb.row(y), tex, texRow(vf), d.wrap, xs, xe, u, ia, ink);
    return;
  }
  drawTurned(fb, d, m, ahead);
}

bool drawTextureTurnedPlain(const RasterTarget& fb, const TextureDraw& d) {
  Mapping m;
  if (!mapOf(fb, d, m)) return true;
  if (m.upright()) return false;
  const Texture& tex = *d.texture;
  const Tint t = d.tint;
  const auto fixed = [](double c) { return static_cast<int64_t>(std::floor(c * kFixedOne)); };
  // The texel index of fixed-point coordinate c in a texture dimension of n texels.
  const auto index = [&](int64_t c, int n) {
    if (d.wrap) return static_cast<int>(((c % (int64_t{n} << 32)) + (int64_t{n} << 32)) % (int64_t{n} << 32) >> 32);
    return static_cast<int>(std::clamp<int64_t>(c >> 32, 0, n - 1));
  };
  for (int y = m.y0; y <= m.y1; ++y) {
    int xs, xe;
    m.rowSpan(y, xs, xe);
    if (xs >= xe) continue;
    double u, v;
    m.rowStart(y, xs, d, u, v);
    // Pixel xs + k takes the texel k steps of a pixel on from the span's first, in 32.32 fixed
    // point, the step itself cut to 32.32 (with wrapping, within one repeat of the texture).
    const int64_t u0 = fixed(u), v0 = fixed(v);
    int64_t du = static_cast<int64_t>(m.ia * kFixedOne), dv = static_cast<int64_t>(m.ic * kFixedOne);
    if (d.wrap) {
      du %= int64_t{tex.width()} << 32;
      dv %= int64_t{tex.height()} << 32;
    }
    for (int x = xs; x < xe; ++x) {
      const int64_t k = x - xs;
      const int col = index(u0 + k * du, tex.width()), row = index(v0 + k * dv, tex.height());
      put<false>(fb.row(y) + x * 3, tex.row(row)[col], t);
    }
  }
  return true;
}

KESTRANE_PIXEL_LOOPS void fillRect(const RasterTarget& fb, float x0, float y0, float x1, float y1, Rgba8 color) {
  if (color.a == 0) return;
  int ys, ye, xs, xe;
  centreRange(std::min(y0, y1), std::max(y0, y1) - 1e-4f, fb.rowBegin, fb.rowEnd, ys, ye);
  centreRange(std::min(x0, x1), std::max(x0, x1) - 1e-4f, 0, fb.width, xs, xe);
  if (ys > ye || xs > xe) return;
  const Paint p(color);
  Ahead ahead(fb);
  for (int y = ys; y <= ye; ++y, ahead.fetch()) fillSpan(fb.row(y), xs, xe + 1, p);
}

namespace {

// Calls span(y, xs, xe) for every row of the convex polygon, with the pixels [xs, xe) whose
// centres it covers.
template <class Span>
void forEachConvexSpan(const RasterTarget& fb, const Vector2* pts, int n, Span&& span) {
  // Each non-horizontal edge as its lower end and the change of x per row.
  struct Edge {
    float y0, y1, x0, slope;
  } edges[kMaxConvexPoints];
  int m = 0;
  float minY = pts[0].y, maxY = pts[0].y;
  for (int i = 0; i < n; ++i) {
    Vector2 a = pts[i], b = pts[(i + 1) % n];
    minY = std::min(minY, a.y);
    maxY = std::max(maxY, a.y);
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    edges[m++] = {a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
  }
  int ys, ye;
  centreRange(minY, maxY, fb.rowBegin, fb.rowEnd, ys, ye);
  Ahead ahead(fb);
  for (int y = ys; y <= ye; ++y, ahead.fetch()) {
    const float yc = y + 0.5f;
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (int i = 0; i < m; ++i) {
      const Edge& e = edges[i];
      if (yc < e.y0 || yc >= e.y1) continue;
      const float x = e.x0 + (yc - e.y0) * e.slope;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (left > right) continue;
    const int xs = std::max(0, clampInt(std::ceil(left - 0.5)));
    const int xe = std::min(fb.width, clampInt(std::ceil(right - 0.5)));
    if (xs < xe) span(y, xs, xe);
  }
}

}  // namespace

KESTRANE_PIXEL_LOOPS void fillConvex(const RasterTarget& fb, const Vector2* pts, int n, Rgba8 color) {
  if (n < 3 || n > kMaxConvexPoints || color.a == 0 || fb.width == 0) return;
  const Paint p(color);
  forEachConvexSpan(fb, pts, n, [&](int y, int xs, int xe) { fillSpan(fb.row(y), xs, xe, p); });
}

KESTRANE_PIXEL_LOOPS void fillConvexTextured(const RasterTarget& fb, const Vector2* pts, int n, const TextureDraw& d) {
  if (n < 3 || n > kMaxConvexPoints || fb.width == 0 || d.tint.a == 0) return;
  if (!d.texture || d.texture->width() == 0 || d.texture->height() == 0) return;
  const double det = static_cast<double>(d.du.x) * d.dv.y - static_cast<double>(d.dv.x) * d.du.y;
  if (std::fabs(det) < 1e-12) return;
  // Screen to texel space: the inverse of [du dv].
  const double ia = d.dv.y / det, ib = -d.dv.x / det, ic = -d.du.y / det, ie = d.du.x / det;
  const Texture& tex = *d.texture;
  const Ink ink(d.tint);
  forEachConvexSpan(fb, pts, n, [&](int y, int xs, int xe) {
    const double px = xs + 0.5 - d.origin.x, py = y + 0.5 - d.origin.y;
    const double u = ia * px + ib * py + d.offsetU, v = ic * px + ie * py + d.offsetV;
    rowPicked(fb.row(y), tex, d.wrap, xs, xe, u, ia, v, ic, ink);
  });
}

// Pixels of a row whose centres lie within `halfWidth` of cx.
static void spanAround(float cx, float halfWidth, int width, int& xs, int& xe) {
  xs = std::max(0, clampInt(std::ceil(cx - halfWidth - 0.5)));
  xe = std::min(width, clampInt(std::floor(cx + halfWidth - 0.5)) + 1);
}

// The pixels between two circles about c (inner 0: a disc).
static void fillRing(const RasterTarget& fb, Vector2 c, float outer, float inner, Rgba8 color) {
  int ys, ye;
  centreRange(c.y - outer, c.y + outer, fb.rowBegin, fb.rowEnd, ys, ye);
  const Paint p(color);
  Ahead ahead(fb);
  for (int y = ys; y <= ye; ++y, ahead.fetch()) {
    const float dy = y + 0.5f - c.y;
    const float o2 = outer * outer - dy * dy;
    if (o2 < 0) continue;
    int xs, xe;
    spanAround(c.x, std::sqrt(o2), fb.width, xs, xe);
    const float i2 = inner * inner - dy * dy;
    if (i2 <= 0) {
      if (xs < xe) fillSpan(fb.row(y), xs, xe, p);
      continue;
    }
    int hs, he;  // the hole
    spanAround(c.x, std::sqrt(i2), fb.width, hs, he);
    hs = std::max(hs, xs);
    he = std::min(he, xe);
    if (hs >= he) {
      if (xs < xe) fillSpan(fb.row(y), xs, xe, p);
      continue;
    }
    if (xs < hs) fillSpan(fb.row(y), xs, hs, p);
    if (he < xe) fillSpan(fb.row(y), he, xe, p);
  }
}

KESTRANE_PIXEL_LOOPS void fillCircle(const RasterTarget& fb, Vector2 c, float radius, Rgba8 color) {
  if (radius <= 0 || color.a == 0 || fb.width == 0) return;
  fillRing(fb, c, radius, 0, color);
}

KESTRANE_PIXEL_LOOPS void strokeCircle(const RasterTarget& fb, Vector2 c, float radius, float width, Rgba8 color) {
  if (color.a == 0 || fb.width == 0) return;
  width = std::max(width, 1.0f);
  fillRing(fb, c, radius + width * 0.5f, std::max(0.0f, radius - width * 0.5f), color);
}

void drawSegment(const RasterTarget& fb, Vector2 a, Vector2 b, float width, Rgba8 color) {
  const float half = std::max(width, 1.0f) * 0.5f;
  Vector2 d = b - a;
  const float len = d.magnitude();
  if (len < 1e-6f) {
    fillRect(fb, a.x - half, a.y - half, a.x + half, a.y + half, color);
    return;
  }
  const Vector2 n = Vector2{-d.y, d.x} * (half / len);
  const Vector2 quad[4] = {a + n, b + n, b - n, a - n};
  fillConvex(fb, quad, 4, color);
}

}  // namespace kestrane
