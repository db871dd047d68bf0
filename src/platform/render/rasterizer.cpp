#include "platform/render/rasterizer.h"

#include <algorithm>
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

// One row drawn texel for pixel: runs of transparent texels are skipped and opaque ones copied.
void rowExact(uint8_t* dst, const Texture& tex, int texY, int col, int xs, int xe, const Tint& t) {
  const Texture::Run* run = tex.runsBegin(texY);
  const Texture::Run* end = tex.runsEnd(texY);
  while (run != end && run->end <= col) ++run;
  const Rgba8* texRow = tex.row(texY);
  const uint8_t* rgb = tex.rgbRow(texY);
  const bool white = t.white();
  int x = xs;
  while (x < xe && run != end) {
    const int n = std::min(run->end - col, xe - x);
    uint8_t* d = dst + x * 3;
    if (run->kind == Texture::RunKind::Opaque && white) {
      std::memcpy(d, rgb + col * 3, static_cast<size_t>(n) * 3);
    } else if (run->kind == Texture::RunKind::Opaque && t.opaque()) {
      const uint8_t* s = rgb + col * 3;
      for (int i = 0; i < n * 3; i += 3) {
        d[i] = static_cast<uint8_t>(std::min((s[i] * t.r) >> 8, 255u));
        d[i + 1] = static_cast<uint8_t>(std::min((s[i + 1] * t.g) >> 8, 255u));
        d[i + 2] = static_cast<uint8_t>(std::min((s[i + 2] * t.b) >> 8, 255u));
      }
    } else if (run->kind != Texture::RunKind::Transparent) {
      if (white)
        for (int i = 0; i < n; ++i) put<true>(d + i * 3, texRow[col + i], t);
      else
        for (int i = 0; i < n; ++i) put<false>(d + i * 3, texRow[col + i], t);
    }
    x += n;
    col += n;
    ++run;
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

// Rows whose pixel centres lie in [lo, hi], cut to [0, limit).
void centreRange(float lo, float hi, int limit, int& first, int& last) {
  first = std::max(0, clampInt(std::ceil(static_cast<double>(lo) - 0.5)));
  last = std::min(limit - 1, clampInt(std::floor(static_cast<double>(hi) - 0.5)));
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
    for (int x = xs; x < xe; ++x, d += 3) blend(d, r, g, b, a);
  }
}

struct Premul {
  uint32_t r, g, b, a;
};
Premul premul(Rgba8 c) {
  return {(c.r * c.a + 127u) / 255u, (c.g * c.a + 127u) / 255u, (c.b * c.a + 127u) / 255u, c.a};
}

}  // namespace

Tint tintOf(Color c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  return {step256(c.r * a, kMaxTint), step256(c.g * a, kMaxTint), step256(c.b * a, kMaxTint), step256(a, 1)};
}

void drawTexture(Framebuffer& fb, const TextureDraw& d) {
  if (!d.texture || d.texture->width() == 0 || d.texture->height() == 0 || fb.width() == 0) return;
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
  const double ia = d.dv.y / det, ib = -d.dv.x / det, ic = -d.du.y / det, ie = d.du.x / det;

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
  centreRange(minY, maxY, fb.height(), y0, y1);
  centreRange(minX, maxX, fb.width(), x0, x1);
  if (y0 > y1 || x0 > x1) return;

  const bool white = d.tint.white();
  const bool rowConstant = ic == 0;  // v does not change along a row
  const bool exact = rowConstant && !d.wrap && std::fabs(ia - 1.0) < 1e-4 && d.offsetU == 0 && d.offsetV == 0;
  for (int y = y0; y <= y1; ++y) {
    const double yc = y + 0.5 - d.origin.y;
    const double uA = ia * (0.5 - d.origin.x) + ib * yc;
    const double vA = ic * (0.5 - d.origin.x) + ie * yc;
    int xs = x0, xe = x1 + 1;
    clipSpan(uA, ia, eu, xs, xe);
    clipSpan(vA, ic, ev, xs, xe);
    if (xs >= xe) continue;
    uint8_t* dst = fb.row(y);
    const double u = uA + ia * xs + d.offsetU;
    const double v = vA + ic * xs + d.offsetV;
    if (rowConstant) {
      const int64_t cv = static_cast<int64_t>(std::floor(v));
      const int texY = d.wrap ? wrapIndex(cv, tex.height()) : static_cast<int>(std::clamp<int64_t>(cv, 0, tex.height() - 1));
      if (exact) {
        const int col = std::clamp(static_cast<int>(std::floor(u)), 0, tex.width() - 1);
        rowExact(dst, tex, texY, col, xs, std::min(xe, xs + tex.width() - col), d.tint);
      } else if (white) {
        rowStepped<true>(dst, tex.row(texY), tex.width(), d.wrap, xs, xe, u, ia, d.tint);
      } else {
        rowStepped<false>(dst, tex.row(texY), tex.width(), d.wrap, xs, xe, u, ia, d.tint);
      }
    } else if (white) {
      rowGeneral<true>(dst, tex, d.wrap, xs, xe, u, ia, v, ic, d.tint);
    } else {
      rowGeneral<false>(dst, tex, d.wrap, xs, xe, u, ia, v, ic, d.tint);
    }
  }
}

void fillRect(Framebuffer& fb, float x0, float y0, float x1, float y1, Rgba8 color) {
  if (color.a == 0) return;
  int ys, ye, xs, xe;
  centreRange(std::min(y0, y1), std::max(y0, y1) - 1e-4f, fb.height(), ys, ye);
  centreRange(std::min(x0, x1), std::max(x0, x1) - 1e-4f, fb.width(), xs, xe);
  if (ys > ye || xs > xe) return;
  const Premul p = premul(color);
  for (int y = ys; y <= ye; ++y) fillSpan(fb.row(y), xs, xe + 1, p.r, p.g, p.b, p.a);
}

void fillConvex(Framebuffer& fb, const Vector2* pts, int n, Rgba8 color) {
  if (n < 3 || color.a == 0 || fb.width() == 0) return;
  float minY = pts[0].y, maxY = pts[0].y;
  for (int i = 1; i < n; ++i) {
    minY = std::min(minY, pts[i].y);
    maxY = std::max(maxY, pts[i].y);
  }
  int ys, ye;
  centreRange(minY, maxY, fb.height(), ys, ye);
  const Premul p = premul(color);
  for (int y = ys; y <= ye; ++y) {
    const float yc = y + 0.5f;
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (int i = 0; i < n; ++i) {
      const Vector2 a = pts[i], b = pts[(i + 1) % n];
      if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc)) {
        const float x = a.x + (yc - a.y) / (b.y - a.y) * (b.x - a.x);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (left > right) continue;
    const int xs = std::max(0, clampInt(std::ceil(left - 0.5)));
    const int xe = std::min(fb.width(), clampInt(std::ceil(right - 0.5)));
    if (xs < xe) fillSpan(fb.row(y), xs, xe, p.r, p.g, p.b, p.a);
  }
}

// Pixels of a row whose centres lie within `halfWidth` of cx.
static void spanAround(float cx, float halfWidth, int width, int& xs, int& xe) {
  xs = std::max(0, clampInt(std::ceil(cx - halfWidth - 0.5)));
  xe = std::min(width, clampInt(std::floor(cx + halfWidth - 0.5)) + 1);
}

void fillCircle(Framebuffer& fb, Vector2 c, float radius, Rgba8 color) {
  if (radius <= 0 || color.a == 0 || fb.width() == 0) return;
  int ys, ye;
  centreRange(c.y - radius, c.y + radius, fb.height(), ys, ye);
  const Premul p = premul(color);
  for (int y = ys; y <= ye; ++y) {
    const float dy = y + 0.5f - c.y;
    const float h2 = radius * radius - dy * dy;
    if (h2 < 0) continue;
    int xs, xe;
    spanAround(c.x, std::sqrt(h2), fb.width(), xs, xe);
    if (xs < xe) fillSpan(fb.row(y), xs, xe, p.r, p.g, p.b, p.a);
  }
}

void strokeCircle(Framebuffer& fb, Vector2 c, float radius, float width, Rgba8 color) {
  if (color.a == 0 || fb.width() == 0) return;
  width = std::max(width, 1.0f);
  const float outer = radius + width * 0.5f, inner = std::max(0.0f, radius - width * 0.5f);
  int ys, ye;
  centreRange(c.y - outer, c.y + outer, fb.height(), ys, ye);
  const Premul p = premul(color);
  for (int y = ys; y <= ye; ++y) {
    const float dy = y + 0.5f - c.y;
    const float o2 = outer * outer - dy * dy;
    if (o2 < 0) continue;
    int xs, xe;
    spanAround(c.x, std::sqrt(o2), fb.width(), xs, xe);
    const float i2 = inner * inner - dy * dy;
    if (i2 <= 0) {
      if (xs < xe) fillSpan(fb.row(y), xs, xe, p.r, p.g, p.b, p.a);
      continue;
    }
    int hs, he;  // the hole
    spanAround(c.x, std::sqrt(i2), fb.width(), hs, he);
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

void drawSegment(Framebuffer& fb, Vector2 a, Vector2 b, float width, Rgba8 color) {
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
