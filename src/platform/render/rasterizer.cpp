#include "platform/render/rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace kestrane {

namespace {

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

inline int wrapIndex(int64_t v, int n) {
  int64_t r = v % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

constexpr double kFixedOne = 4294967296.0;  // 32.32 fixed point for texel stepping

// One row where v is the same for every pixel: a scaled or mirrored copy of a texel row.
template <bool kWhite>
void rowStepped(uint8_t* dst, const Rgba8* texRow, int texW, bool wrap, int xs, int xe, double u, double du,
                const Tint& t) {
  int64_t uf = static_cast<int64_t>(std::floor(u * kFixedOne));
  const int64_t step = static_cast<int64_t>(du * kFixedOne);
  uint8_t* d = dst + xs * 3;
  for (int x = xs; x < xe; ++x, uf += step, d += 3) {
    int64_t c = uf >> 32;
    int col = wrap ? wrapIndex(c, texW) : static_cast<int>(std::clamp<int64_t>(c, 0, texW - 1));
    put<kWhite>(d, texRow[col], t);
  }
}

// Opaque texels times a tint of at most 1, sixteen bytes at a time: three vectors hold the
// multipliers of sixteen pixels (48 bytes), so their RGB phase repeats with every third load.
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Words16 = uint16_t __attribute__((vector_size(32)));

// What one texture draw writes with, worked out once per draw rather than per row.
struct Ink {
  explicit Ink(const Tint& tint) : t(tint), white(tint.white()) {
    for (int k = 0; k < 48; k += 3) {
      perByte[k] = t.r;
      perByte[k + 1] = t.g;
      perByte[k + 2] = t.b;
    }
    plainTint = !white && t.opaque() && t.r <= 256 && t.g <= 256 && t.b <= 256;
    if (!plainTint) return;
    // Which channel each of the 48 bytes is: ones where byte k is channel k mod 3.
    static const auto masks = [] {
      std::array<std::array<Words16, 3>, 3> m{};
      for (int k = 0; k < 48; ++k) m[k % 3][k / 16][k % 16] = 1;
      return m;
    }();
    const auto r = static_cast<uint16_t>(t.r), g = static_cast<uint16_t>(t.g), b = static_cast<uint16_t>(t.b);
    for (int v = 0; v < 3; ++v) pattern[v] = masks[0][v] * r + masks[1][v] * g + masks[2][v] * b;
  }
  Tint t;
  bool white, plainTint;
  uint32_t perByte[48];  // each byte's channel tint, sixteen pixels' worth
  Words16 pattern[3];
};

// Runs of texels over the destination, texel for pixel, from the texture's byte rows: the same
// arithmetic as put(), without its branches, so that the compiler vectorises the loops. A texel
// of alpha 0 leaves the pixel as it was (inverse 256, nothing added); an opaque one replaces it
// (inverse 0).
void blendRunWhite(uint8_t* __restrict d, const uint8_t* __restrict rgb, const uint8_t* __restrict alpha3, int n) {
  for (int i = 0; i < n * 3; ++i) {
    const uint32_t a = alpha3[i], inv = 256 - (a + (a >> 7));
    d[i] = static_cast<uint8_t>(rgb[i] + ((d[i] * inv) >> 8));
  }
}

inline uint8_t tintedOver(uint8_t d, uint32_t c, uint32_t a, uint32_t tint, uint32_t tintAlpha) {
  a = (a * tintAlpha) >> 8;
  c = std::min((c * tint) >> 8, a);
  const uint32_t inv = 256 - (a + (a >> 7));
  return static_cast<uint8_t>(c + ((d * inv) >> 8));
}

// Forty-eight bytes (sixteen pixels) at a time, so that each byte meets its channel's tint at
// the same place in every block.
void blendRunTinted(uint8_t* __restrict d, const uint8_t* __restrict rgb, const uint8_t* __restrict alpha3, int n,
                    const Ink& ink) {
  const int bytes = n * 3;
  const uint32_t ta = ink.t.a;
  int i = 0;
  for (; i + 48 <= bytes; i += 48)
    for (int k = 0; k < 48; ++k) d[i + k] = tintedOver(d[i + k], rgb[i + k], alpha3[i + k], ink.perByte[k], ta);
  for (int k = 0; i < bytes; ++i, ++k) d[i] = tintedOver(d[i], rgb[i], alpha3[i], ink.perByte[k], ta);
}

inline void tintVector(uint8_t* d, const uint8_t* s, const Words16& multipliers) {
  Bytes16 in;
  std::memcpy(&in, s, 16);
  const Bytes16 out = __builtin_convertvector((__builtin_convertvector(in, Words16) * multipliers) >> 8, Bytes16);
  std::memcpy(d, &out, 16);
}

void tintCopy(uint8_t* d, const uint8_t* s, int n, const Ink& ink) {
  const int bytes = n * 3;
  int i = 0;
  for (; i + 48 <= bytes; i += 48)
    for (int v = 0; v < 3; ++v) tintVector(d + i + v * 16, s + i + v * 16, ink.pattern[v]);
  int v = 0;
  for (; i + 16 <= bytes; i += 16, ++v) tintVector(d + i, s + i, ink.pattern[v]);
  for (int k = 0; i < bytes; ++i, ++k) d[i] = static_cast<uint8_t>((s[i] * ink.pattern[v][k]) >> 8);
}

// One row drawn texel for pixel: texel columns [col, col + n) land on pixels from xs; only
// the row's visible runs are visited, and opaque ones are copied.
void rowExact(uint8_t* dst, const Texture& tex, int texY, int col, int n, int xs, const Ink& ink) {
  const int last = col + n;
  const uint8_t* rgb = tex.rgbRow(texY);
  for (const Texture::Run* run = tex.runsBegin(texY), *end = tex.runsEnd(texY); run != end; ++run) {
    if (run->end <= col) continue;
    if (run->begin >= last) break;
    const int b = std::max(run->begin, col), len = std::min(run->end, last) - b;
    uint8_t* d = dst + (xs + b - col) * 3;
    if (run->kind == Texture::RunKind::Opaque && ink.white) {
      std::memcpy(d, rgb + b * 3, static_cast<size_t>(len) * 3);
    } else if (run->kind == Texture::RunKind::Opaque && ink.plainTint) {
      tintCopy(d, rgb + b * 3, len, ink);
    } else if (ink.white) {
      blendRunWhite(d, rgb + b * 3, tex.alpha3Row(texY) + b * 3, len);
    } else {
      blendRunTinted(d, rgb + b * 3, tex.alpha3Row(texY) + b * 3, len, ink);
    }
  }
}

// Rotated or sheared: both texel coordinates change along the row.
template <bool kWhite>
void rowGeneral(uint8_t* dst, const Texture& tex, bool wrap, int xs, int xe, double u, double du, double v,
                double dv, const Tint& t) {
  const int w = tex.width(), h = tex.height();
  int64_t uf = static_cast<int64_t>(std::floor(u * kFixedOne));
  int64_t vf = static_cast<int64_t>(std::floor(v * kFixedOne));
  const int64_t us = static_cast<int64_t>(du * kFixedOne), vs = static_cast<int64_t>(dv * kFixedOne);
  uint8_t* d = dst + xs * 3;
  for (int x = xs; x < xe; ++x, uf += us, vf += vs, d += 3) {
    int64_t cu = uf >> 32, cv = vf >> 32;
    int col, rowIndex;
    if (wrap) {
      col = wrapIndex(cu, w);
      rowIndex = wrapIndex(cv, h);
    } else {
      col = static_cast<int>(std::clamp<int64_t>(cu, 0, w - 1));
      rowIndex = static_cast<int>(std::clamp<int64_t>(cv, 0, h - 1));
    }
    put<kWhite>(d, tex.row(rowIndex)[col], t);
  }
}

// Indices whose pixel centres lie in [lo, hi], cut to [begin, end).
void centreRange(float lo, float hi, int begin, int end, int& first, int& last) {
  first = std::max(begin, clampInt(std::ceil(static_cast<double>(lo) - 0.5)));
  last = std::min(end - 1, clampInt(std::floor(static_cast<double>(hi) - 0.5)));
}

// A run of pixels in one premultiplied colour.
void fillSpan(uint8_t* row, int xs, int xe, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  uint8_t* d = row + xs * 3;
  if (a == 255) {
    for (int x = xs; x < xe; ++x, d += 3) {
      d[0] = static_cast<uint8_t>(r);
      d[1] = static_cast<uint8_t>(g);
      d[2] = static_cast<uint8_t>(b);
    }
  } else if (a > 0) {
    const uint32_t inv = 256 - (a + (a >> 7));
    for (int x = xs; x < xe; ++x, d += 3) {
      d[0] = static_cast<uint8_t>(r + ((d[0] * inv) >> 8));
      d[1] = static_cast<uint8_t>(g + ((d[1] * inv) >> 8));
      d[2] = static_cast<uint8_t>(b + ((d[2] * inv) >> 8));
    }
  }
}

struct Premul {
  uint32_t r, g, b, a;
};
Premul premul(Rgba8 c) {
  return {(c.r * c.a + 127u) / 255u, (c.g * c.a + 127u) / 255u, (c.b * c.a + 127u) / 255u, c.a};
}

// One row of texels from `xs` to `xe`, v fixed: texel for pixel when the scale is one, else
// stepped through the row.
void drawRow(uint8_t* dst, const Texture& tex, int texY, bool exact, bool wrap, int xs, int xe, double u, double du,
             const Ink& ink) {
  if (exact) {
    const int col = std::clamp(static_cast<int>(std::floor(u)), 0, tex.width() - 1);
    rowExact(dst, tex, texY, col, std::min(xe - xs, tex.width() - col), xs, ink);
  } else if (ink.white) {
    rowStepped<true>(dst, tex.row(texY), tex.width(), wrap, xs, xe, u, du, ink.t);
  } else {
    rowStepped<false>(dst, tex.row(texY), tex.width(), wrap, xs, xe, u, du, ink.t);
  }
}

int rowOf(double v, const Texture& tex, bool wrap) {
  const int64_t cv = static_cast<int64_t>(std::floor(v));
  return wrap ? wrapIndex(cv, tex.height()) : static_cast<int>(std::clamp<int64_t>(cv, 0, tex.height() - 1));
}

}  // namespace

Tint tintOf(Color c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  return {step256(c.r * a, kMaxTint), step256(c.g * a, kMaxTint), step256(c.b * a, kMaxTint), step256(a, 1)};
}

void drawTexture(const RasterTarget& fb, const TextureDraw& d) {
  if (!d.texture || d.texture->width() == 0 || d.texture->height() == 0 || fb.width == 0) return;
  if (d.tint.a == 0) return;
  const Texture& tex = *d.texture;
  double eu = d.extentU, ev = d.extentV;
  if (!d.wrap) {
    eu = std::min<double>(eu, tex.width());
    ev = std::min<double>(ev, tex.height());
  }
  if (eu <= 0 || ev <= 0) return;
  const double det = static_cast<double>(d.du.x) * d.dv.y - static_cast<double>(d.dv.x) * d.du.y;
  if (std::fabs(det) < 1e-12) return;
  // Screen to texel space: the inverse of [du dv].
  double ia = d.dv.y / det, ib = -d.dv.x / det, ic = -d.du.y / det, ie = d.du.x / det;

  const Vector2 corners[4] = {d.origin, d.origin + d.du * static_cast<float>(eu), d.origin + d.dv * static_cast<float>(ev),
                              d.origin + d.du * static_cast<float>(eu) + d.dv * static_cast<float>(ev)};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vector2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  int y0, y1, x0, x1;
  centreRange(minY, maxY, fb.rowBegin, fb.rowEnd, y0, y1);
  centreRange(minX, maxX, 0, fb.width, x0, x1);
  if (y0 > y1 || x0 > x1) return;
  // Rounding noise of an unturned sprite: a cross term that moves a texel coordinate by less
  // than a thousandth of a texel over the whole box counts as none.
  if (std::fabs(ib) * (maxY - minY + 1) < 1e-3) ib = 0;
  if (std::fabs(ic) * (maxX - minX + 1) < 1e-3) ic = 0;
  const double uBase = ia * (0.5 - d.origin.x) - ib * d.origin.y + ib * 0.5;
  const double vBase = ic * (0.5 - d.origin.x) - ie * d.origin.y + ie * 0.5;

  if (ib == 0 && ic == 0) {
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
    for (int y = ys; y < ye; ++y, vf += vStep) {
      const int64_t cv = vf >> 32;
      const int texY = d.wrap ? wrapIndex(cv, tex.height()) : static_cast<int>(std::clamp<int64_t>(cv, 0, tex.height() - 1));
      drawRow(fb.row(y), tex, texY, exact, d.wrap, xs, xe, u, ia, ink);
    }
    return;
  }
  const Ink ink(d.tint);
  for (int y = y0; y <= y1; ++y) {
    const double uA = uBase + ib * y, vA = vBase + ie * y;
    int xs = x0, xe = x1 + 1;
    clipSpan(uA, ia, eu, xs, xe);
    clipSpan(vA, ic, ev, xs, xe);
    if (xs >= xe) continue;
    const double u = uA + ia * xs + d.offsetU;
    const double v = vA + ic * xs + d.offsetV;
    if (ic == 0) {
      drawRow(fb.row(y), tex, rowOf(v, tex, d.wrap), false, d.wrap, xs, xe, u, ia, ink);
    } else if (d.tint.white()) {
      rowGeneral<true>(fb.row(y), tex, d.wrap, xs, xe, u, ia, v, ic, d.tint);
    } else {
      rowGeneral<false>(fb.row(y), tex, d.wrap, xs, xe, u, ia, v, ic, d.tint);
    }
  }
}

void fillRect(const RasterTarget& fb, float x0, float y0, float x1, float y1, Rgba8 color) {
  if (color.a == 0) return;
  int ys, ye, xs, xe;
  centreRange(std::min(y0, y1), std::max(y0, y1) - 1e-4f, fb.rowBegin, fb.rowEnd, ys, ye);
  centreRange(std::min(x0, x1), std::max(x0, x1) - 1e-4f, 0, fb.width, xs, xe);
  if (ys > ye || xs > xe) return;
  const Premul p = premul(color);
  for (int y = ys; y <= ye; ++y) fillSpan(fb.row(y), xs, xe + 1, p.r, p.g, p.b, p.a);
}

void fillConvex(const RasterTarget& fb, const Vector2* pts, int n, Rgba8 color) {
  if (n < 3 || n > kMaxConvexPoints || color.a == 0 || fb.width == 0) return;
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
  const Premul p = premul(color);
  for (int y = ys; y <= ye; ++y) {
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
    if (xs < xe) fillSpan(fb.row(y), xs, xe, p.r, p.g, p.b, p.a);
  }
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
  const Premul p = premul(color);
  for (int y = ys; y <= ye; ++y) {
    const float dy = y + 0.5f - c.y;
    const float o2 = outer * outer - dy * dy;
    if (o2 < 0) continue;
    int xs, xe;
    spanAround(c.x, std::sqrt(o2), fb.width, xs, xe);
    const float i2 = inner * inner - dy * dy;
    if (i2 <= 0) {
      if (xs < xe) fillSpan(fb.row(y), xs, xe, p.r, p.g, p.b, p.a);
      continue;
    }
    int hs, he;  // the hole
    spanAround(c.x, std::sqrt(i2), fb.width, hs, he);
    hs = std::max(hs, xs);
    he = std::min(he, xe);
    if (hs >= he) {
      if (xs < xe) fillSpan(fb.row(y), xs, xe, p.r, p.g, p.b, p.a);
      continue;
    }
    if (xs < hs) fillSpan(fb.row(y), xs, hs, p.r, p.g, p.b, p.a);
    if (he < xe) fillSpan(fb.row(y), he, xe, p.r, p.g, p.b, p.a);
  }
}

void fillCircle(const RasterTarget& fb, Vector2 c, float radius, Rgba8 color) {
  if (radius <= 0 || color.a == 0 || fb.width == 0) return;
  fillRing(fb, c, radius, 0, color);
}

void strokeCircle(const RasterTarget& fb, Vector2 c, float radius, float width, Rgba8 color) {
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
