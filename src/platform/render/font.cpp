/*
 * Turns UTF-8 text into filled rectangles, using letter shapes written out as strings in the
 * source. Drawing a line decodes one character at a time, finds or composes its rows of five bits,
 * and fills one rectangle for each run of set pixels. ASCII shapes are parsed into a shared table
 * on first use, while the extra and accented letters are parsed again at each lookup. Measuring
 * uses the same decoder and cell width as drawing, so both agree on how many cells a line takes.
 */
#include "platform/render/font.h"

#include <array>
#include <cmath>

#include "platform/render/rasterizer.h"

namespace kestrane {

namespace {

// Rows top down, '#' set; 7 rows of letter and up to 2 of descender.
struct GlyphSource {
  char c;
  // Rows are parted by '|'. A string may stop early and the rows it leaves out stay empty: most
  // letters give seven, ',' gives eight and 'g' gives nine.
  const char* rows;
};

// The order does not matter, as each entry is stored under its own character code. Two entries for
// one character would have their pixels merged, because parsing only sets bits. Space has no entry
// here; table() marks it as present.
constexpr GlyphSource kGlyphs[] = {
    {'!', "..#..|..#..|..#..|..#..|..#..|.....|..#.."},
    {'"', ".#.#.|.#.#.|.#.#.|.....|.....|.....|....."},
    {'#', ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#."},
    {'$', "..#..|.####|#.#..|.###.|..#.#|####.|..#.."},
    {'%', "##...|##..#|...#.|..#..|.#...|#..##|...##"},
    {'&', ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#"},
    {'\'', "..#..|..#..|.#...|.....|.....|.....|....."},
    {'(', "...#.|..#..|.#...|.#...|.#...|..#..|...#."},
    {')', ".#...|..#..|...#.|...#.|...#.|..#..|.#..."},
    {'*', ".....|..#..|#.#.#|.###.|#.#.#|..#..|....."},
    {'+', ".....|..#..|..#..|#####|..#..|..#..|....."},
    {',', ".....|.....|.....|.....|.....|..#..|..#..|.#..."},
    {'-', ".....|.....|.....|#####|.....|.....|....."},
    {'.', ".....|.....|.....|.....|.....|.##..|.##.."},
    {'/', ".....|....#|...#.|..#..|.#...|#....|....."},
    {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
    {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."},
    {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
    {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
    {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
    {'5', "#####|#....|####.|....#|....#|#...#|.###."},
    {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
    {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
    {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
    {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
    {':', ".....|.##..|.##..|.....|.##..|.##..|....."},
    {';', ".....|.##..|.##..|.....|.##..|..#..|.#..."},
    {'<', "...#.|..#..|.#...|#....|.#...|..#..|...#."},
    {'=', ".....|.....|#####|.....|#####|.....|....."},
    {'>', ".#...|..#..|...#.|....#|...#.|..#..|.#..."},
    {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."},
    {'@', ".###.|#...#|....#|.##.#|#.#.#|#.#.#|.###."},
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "###..|#..#.|#...#|#...#|#...#|#..#.|###.."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', ".###.|..#..|..#..|..#..|..#..|..#..|.###."},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".####|#....|#....|.###.|....#|....#|####."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'[', ".###.|.#...|.#...|.#...|.#...|.#...|.###."},
    {'\\', ".....|#....|.#...|..#..|...#.|....#|....."},
    {']', ".###.|...#.|...#.|...#.|...#.|...#.|.###."},
    {'^', "..#..|.#.#.|#...#|.....|.....|.....|....."},
    {'_', ".....|.....|.....|.....|.....|.....|#####"},
    {'`', ".#...|..#..|...#.|.....|.....|.....|....."},
    {'a', ".....|.....|.###.|....#|.####|#...#|.####"},
    {'b', "#....|#....|#.##.|##..#|#...#|#...#|####."},
    {'c', ".....|.....|.###.|#....|#....|#...#|.###."},
    {'d', "....#|....#|.##.#|#..##|#...#|#...#|.####"},
    {'e', ".....|.....|.###.|#...#|#####|#....|.###."},
    {'f', "..##.|.#..#|.#...|###..|.#...|.#...|.#..."},
    {'g', ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###."},
    {'h', "#....|#....|#.##.|##..#|#...#|#...#|#...#"},
    {'i', "..#..|.....|.##..|..#..|..#..|..#..|.###."},
    {'j', "...#.|.....|..##.|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'k', "#....|#....|#..#.|#.#..|##...|#.#..|#..#."},
    {'l', ".##..|..#..|..#..|..#..|..#..|..#..|.###."},
    {'m', ".....|.....|##.#.|#.#.#|#.#.#|#...#|#...#"},
    {'n', ".....|.....|#.##.|##..#|#...#|#...#|#...#"},
    {'o', ".....|.....|.###.|#...#|#...#|#...#|.###."},
    {'p', ".....|.....|####.|#...#|#...#|#...#|####.|#....|#...."},
    {'q', ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#"},
    {'r', ".....|.....|#.##.|##..#|#....|#....|#...."},
    {'s', ".....|.....|.####|#....|.###.|....#|####."},
    {'t', ".#...|.#...|###..|.#...|.#...|.#..#|..##."},
    {'u', ".....|.....|#...#|#...#|#...#|#..##|.##.#"},
    {'v', ".....|.....|#...#|#...#|#...#|.#.#.|..#.."},
    {'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#."},
    {'x', ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#"},
    {'y', ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###."},
    {'z', ".....|.....|#####|...#.|..#..|.#...|#####"},
    {'{', "...##|..#..|..#..|.#...|..#..|..#..|...##"},
    {'|', "..#..|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'}', "##...|..#..|..#..|...#.|..#..|..#..|##..."},
    {'~', ".....|.....|.#...|#.#.#|...#.|.....|....."},
};

// Extra letters that are not a base letter with an accent.
constexpr struct {
  // Must be 128 or more to be found, since glyphFor() answers smaller codes from the ASCII table
  // alone.
  uint32_t codepoint;
  const char* rows;
} kExtraGlyphs[] = {
    {0x00DF, ".##..|#..#.|#..#.|###..|#..#.|#..#.|#.##."},        // sharp s
    {0x00A1, "..#..|.....|..#..|..#..|..#..|..#..|..#.."},        // inverted !
    {0x00BF, "..#..|.....|..#..|.#...|#....|#...#|.###."},        // inverted ?
    {0x0131, ".....|.....|.##..|..#..|..#..|..#..|.###."},        // dotless i
    {0x00B0, ".##..|#..#.|.##..|.....|.....|.....|....."},        // degree
    {0x00AB, ".....|..#.#|.#.#.|#.#..|.#.#.|..#.#|....."},        // left guillemet
    {0x00BB, ".....|#.#..|.#.#.|..#.#|.#.#.|#.#..|....."},        // right guillemet
    {0x20AC, "..###|.#...|####.|.#...|####.|.#...|..###"},        // euro
    {0x00D8, ".###.|#..##|#..##|#.#.#|##..#|##..#|.###."},        // O with stroke
    {0x00F8, ".....|.....|.###.|#..##|#.#.#|##..#|.###."},        // o with stroke
    {0x0141, ".#...|.#...|.#.#.|.##..|##...|.#...|.####"},        // L with stroke
    {0x0142, ".##..|..#..|..#.#|..##.|.##..|..#..|.###."},        // l with stroke
};

// The values index kAccentRows, so a new accent must take the same place in both lists.
enum Accent : uint8_t { kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla, kCaron, kDot };

// Two rows above the letter; the cedilla sits below it.
constexpr const char* kAccentRows[] = {
    ".#...|..#..",  // grave
    "...#.|..#..",  // acute
    "..#..|.#.#.",  // circumflex
    ".##.#|#..#.",  // tilde
    ".#.#.|.....",  // diaeresis
    ".###.|.#.#.",  // ring: closed by the top of the letter below
    "..#..|.##..",  // cedilla
    ".#.#.|..#..",  // caron
    "..#..|.....",  // dot
};

// Searched from the start after kExtraGlyphs, so an entry there with the same codepoint wins.
constexpr struct {
  uint32_t codepoint;
  // Must have a shape in kGlyphs, or the accent would stand over an empty cell. Its case also
  // decides how high the accent goes.
  char base;
  Accent accent;
} kAccented[] = {
    {0xC0, 'A', kGrave}, {0xC1, 'A', kAcute}, {0xC2, 'A', kCircumflex}, {0xC3, 'A', kTilde},
    {0xC4, 'A', kDiaeresis}, {0xC5, 'A', kRing}, {0xC7, 'C', kCedilla}, {0xC8, 'E', kGrave},
    {0xC9, 'E', kAcute}, {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis}, {0xCC, 'I', kGrave},
    {0xCD, 'I', kAcute}, {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis}, {0xD1, 'N', kTilde},
    {0xD2, 'O', kGrave}, {0xD3, 'O', kAcute}, {0xD4, 'O', kCircumflex}, {0xD5, 'O', kTilde},
    {0xD6, 'O', kDiaeresis}, {0xD9, 'U', kGrave}, {0xDA, 'U', kAcute}, {0xDB, 'U', kCircumflex},
    {0xDC, 'U', kDiaeresis}, {0xDD, 'Y', kAcute}, {0xE0, 'a', kGrave}, {0xE1, 'a', kAcute},
    {0xE2, 'a', kCircumflex}, {0xE3, 'a', kTilde}, {0xE4, 'a', kDiaeresis}, {0xE5, 'a', kRing},
    {0xE7, 'c', kCedilla}, {0xE8, 'e', kGrave}, {0xE9, 'e', kAcute}, {0xEA, 'e', kCircumflex},
    {0xEB, 'e', kDiaeresis}, {0xEC, 'i', kGrave}, {0xED, 'i', kAcute}, {0xEE, 'i', kCircumflex},
    {0xEF, 'i', kDiaeresis}, {0xF1, 'n', kTilde}, {0xF2, 'o', kGrave}, {0xF3, 'o', kAcute},
    {0xF4, 'o', kCircumflex}, {0xF5, 'o', kTilde}, {0xF6, 'o', kDiaeresis}, {0xF9, 'u', kGrave},
    {0xFA, 'u', kAcute}, {0xFB, 'u', kCircumflex}, {0xFC, 'u', kDiaeresis}, {0xFD, 'y', kAcute},
    {0xFF, 'y', kDiaeresis}, {0x010C, 'C', kCaron}, {0x010D, 'c', kCaron}, {0x0160, 'S', kCaron},
    {0x0161, 's', kCaron}, {0x017D, 'Z', kCaron}, {0x017E, 'z', kCaron}, {0x011A, 'E', kCaron},
    {0x011B, 'e', kCaron}, {0x0158, 'R', kCaron}, {0x0159, 'r', kCaron}, {0x017B, 'Z', kDot},
    {0x017C, 'z', kDot}, {0x0106, 'C', kAcute}, {0x0107, 'c', kAcute}, {0x0143, 'N', kAcute},
    {0x0144, 'n', kAcute}, {0x015A, 'S', kAcute}, {0x015B, 's', kAcute}, {0x0179, 'Z', kAcute},
    {0x017A, 'z', kAcute},
};

constexpr int kTop = 2;  // cell row where the letter starts

// A glyph as bits: row r of the cell, bit 4 - x for column x.
using Bitmap = std::array<uint8_t, Font::kCellHeight>;

// Adds the pixels of a row string to a cell, its first row landing in firstRow. Bits are only set,
// never cleared, which is what lets an accent be laid over a letter already in the cell; for a
// shape on its own, the bitmap must start empty. A row may hold at most five characters, as column
// 5 would make the shift negative.
constexpr void parseRows(const char* rows, Bitmap& out, int firstRow) {
  int r = firstRow, x = 0;
  for (const char* p = rows; *p; ++p) {
    if (*p == '|') {
      ++r;
      x = 0;
      continue;
    }
    // The leftmost column is the highest of the five bits: "#..#." sets bits 4 and 1, which makes
    // 18. Rows beyond the cell are dropped instead of being written past the array.
    if (*p == '#' && r < Font::kCellHeight) out[r] |= static_cast<uint8_t>(1u << (4 - x));
    ++x;
  }
}

// Shapes by ASCII code. Presence is stored apart from the pixels because an empty cell can be a
// real character: a space is known but has nothing to draw.
struct Table {
  std::array<Bitmap, 128> ascii{};
  std::array<bool, 128> present{};
};

// The table is built by the first call and shared by the later ones; the language runs the
// initialiser of a local static once, even if several threads get here together.
const Table& table() {
  static const Table t = [] {
    Table t;
    t.present[' '] = true;
    for (const GlyphSource& g : kGlyphs) {
      parseRows(g.rows, t.ascii[static_cast<unsigned char>(g.c)], kTop);
      t.present[static_cast<unsigned char>(g.c)] = true;
    }
    return t;
  }();
  return t;
}

// The glyph of a character, composed with its accent; false when the font lacks it.
bool glyphFor(uint32_t cp, Bitmap& out) {
  // Emptied first because parseRows() only adds bits, and so that the caller gets a blank cell
  // when the result is false.
  out = {};
  const Table& t = table();
  if (cp < 128) {
    // Control characters such as tab have no entry and so count as missing.
    if (!t.present[cp]) return false;
    out = t.ascii[cp];
    return true;
  }
  for (const auto& e : kExtraGlyphs)
    if (e.codepoint == cp) {
      parseRows(e.rows, out, kTop);
      return true;
    }
  for (const auto& a : kAccented) {
    if (a.codepoint != cp) continue;
    const bool lower = a.base >= 'a';
    // A copy, so the accent leaves the shared table untouched. For U+00E9 the base is 'e', whose
    // pixels fill rows 4 to 8, and the acute goes into rows 2 and 3. For U+00C9 the 'E' fills rows
    // 2 to 8 and the acute rows 0 and 1.
    out = t.ascii[static_cast<unsigned char>(a.base)];
    if (a.accent == kCedilla) {
      // kTop + 7 is row 9, just under the letter, so the cedilla takes rows 9 and 10.
      parseRows(kAccentRows[kCedilla], out, kTop + 7);
      return true;
    }
    // Left in place, the dot would merge with the accent: under a grave, ".#..." and "..#.." would
    // become ".##..".
    if (lower && (a.base == 'i' || a.base == 'j')) out[kTop] = 0;  // the accent replaces the dot
    // Capitals carry the accent in the two rows above the letter, small letters in the two
    // rows above their x-height.
    parseRows(kAccentRows[a.accent], out, lower ? kTop : 0);
    return true;
  }
  return false;
}

// A hollow box the size of a capital.
Bitmap missingGlyph() {
  Bitmap b{};
  parseRows("#####|#...#|#...#|#...#|#...#|#...#|#####", b, kTop);
  return b;
}

}  // namespace

// Reads the character at i and moves i past it, by its whole length when well formed and by one
// byte otherwise, so a loop over a line always advances. The caller must keep i below s.size(),
// since the first byte is read without a check.
uint32_t Font::nextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra;
  uint32_t cp;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c >> 5) == 0x6) {
    extra = 1;
    cp = c & 0x1Fu;
  } else if ((c >> 4) == 0xE) {
    extra = 2;
    cp = c & 0x0Fu;
  } else if ((c >> 3) == 0x1E) {
    extra = 3;
    cp = c & 0x07u;
  } else {
    // A continuation byte, or one from 0xF8 up, cannot start a character.
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    // The size is tested first, so a sequence cut short by the end of the text is not read past
    // it. After a bad byte only the first one is skipped and the rest are looked at again: E2
    // followed by 'A' gives U+FFFD and then 'A'.
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits. C3 A9 starts as 3, and 3 << 6 with 0x29 added gives
    // 0xE9.
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

bool Font::hasGlyph(uint32_t cp) {
  Bitmap b;
  return glyphFor(cp, b);
}

// Counts characters, not bytes; a malformed byte takes a cell too, as it is drawn as a box. The
// blank column after the last letter is left out, so three characters at scale 2 measure (3 * 6 -
// 1) * 2 = 34 pixels.
float Font::lineWidth(std::string_view line, float scale) {
  int n = 0;
  for (size_t i = 0; i < line.size();) {
    nextCodepoint(line, i);
    ++n;
  }
  return n == 0 ? 0 : (n * kCellWidth - 1) * scale;
}

void Font::drawLine(Framebuffer& fb, std::string_view line, float left, float top, float scale, Rgba8 color) {
  if (scale <= 0) return;
  float x = left;
  for (size_t i = 0; i < line.size();) {
    const uint32_t cp = nextCodepoint(line, i);
    Bitmap g;
    // U+FFFD has no shape in the tables, so malformed text ends up as boxes as well.
    if (!glyphFor(cp, g)) g = cp == ' ' ? Bitmap{} : missingGlyph();
    for (int r = 0; r < kCellHeight; ++r) {
      const uint8_t bits = g[r];
      if (!bits) continue;
      // Rounding the edges instead of the height makes each row end exactly where the next begins,
      // without gaps or overlaps. From top 0 at scale 1.5 the edges fall at 0, 2, 3, 5 and 6, so
      // rows are in turn two pixels and one pixel high.
      const float y0 = std::round(top + r * scale), y1 = std::round(top + (r + 1) * scale);
      // Neighbouring set pixels of a row become one rectangle.
      for (int c = 0; c < 5;) {
        if (!(bits & (1u << (4 - c)))) {
          ++c;
          continue;
        }
        // e stops one past the run, so "##.##" gives the column ranges 0 to 2 and 3 to 5, ends
        // excluded.
        int e = c;
        while (e < 5 && (bits & (1u << (4 - e)))) ++e;
        fillRect(fb, std::round(x + c * scale), y0, std::round(x + e * scale), y1, color);
        c = e;
      }
    }
    // The pen keeps its fraction and only drawn edges are rounded, so rounding errors do not add
    // up along the line.
    x += kCellWidth * scale;
  }
}

}  // namespace kestrane
