// Text in the outline UI font: every shipped language's letters, kerning, line breaks, and the
// same pixels each time.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/render/font.h"
#include "platform/render/font_face.h"
#include "platform/render/png_io.h"
#include "render_fixture.h"

namespace kestrane::test {
namespace {

class OutlineTextTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    face = FontFace::ui();
    ASSERT_NE(face, nullptr) << "no UI font: " << FontFace::uiFontPath();
    engine().settings.screenWidth = 200;
    engine().settings.screenHeight = 80;
    GameObject* c = object("Canvas");
    c->AddComponent<Canvas>();
    label = object("Label", c)->AddComponent<Text>();
    label->font = TextFont::Sans;
    label->size = {200, 80};
    label->fontSize = 24;
    label->color = Color::white();
  }
  // Columns that hold any lit pixel, and rows likewise.
  Box ink() {
    const Framebuffer& f = draw();
    Box b{f.width(), f.height(), 0, 0};
    for (int y = 0; y < f.height(); ++y)
      for (int x = 0; x < f.width(); ++x)
        if (f.pixel(x, y).r > 0) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    return b;
  }
  FontFace* face = nullptr;
  Text* label = nullptr;
};

TEST_F(OutlineTextTest, CyrillicLettersHaveGlyphsOfTheirOwn) {
  const std::string word = "\u0418\u0433\u0440\u0430\u0442\u044c";  // "Play" in Russian
  size_t i = 0;
  const FontFace::Glyph& missing = face->glyph(0x10FFFD, 24);  // a code point no font draws
  while (i < word.size()) {
    const uint32_t cp = Font::nextCodepoint(word, i);
    EXPECT_TRUE(face->hasGlyph(cp)) << cp;
    EXPECT_NE(face->glyph(cp, 24).coverage, missing.coverage) << cp;
  }
  label->text = word;
  const Box b = ink();
  EXPECT_GT(b.x1 - b.x0, 50);
  EXPECT_GT(count(kWhite), 40);  // solid stems, not only smooth edges
  // The picture of the word, to look at.
  const Framebuffer& f = draw();
  std::string error;
  EXPECT_TRUE(writePng(::testing::TempDir() + "/cyrillic_text.png", f.data(), f.width(), f.height(), 3, error)) << error;
}

TEST_F(OutlineTextTest, TheSameTextGivesTheSamePixels) {
  label->text = "Ballon \u0411\u0430\u043b\u043b";
  const Framebuffer& first = draw();
  const std::vector<uint8_t> a(first.data(), first.data() + first.byteSize());
  label->text = "other";
  draw();
  label->text = "Ballon \u0411\u0430\u043b\u043b";
  const Framebuffer& again = draw();
  EXPECT_EQ(a, std::vector<uint8_t>(again.data(), again.data() + again.byteSize()));
}

TEST_F(OutlineTextTest, KerningPullsPairsTogether) {
  ASSERT_TRUE(face->hasKerning());
  const int apart = face->lineWidth("A", 40) + face->lineWidth("V", 40);
  EXPECT_LT(face->lineWidth("AV", 40), apart);
  EXPECT_EQ(face->lineWidth("HH", 40), 2 * face->lineWidth("H", 40));
}

TEST_F(OutlineTextTest, LinesBreakAtLineFeedsAndBetweenWords) {
  label->text = "Menu";
  const Box one = ink();
  label->text = "Menu\nMenu";
  const Box two = ink();
  const int lineHeight = face->metrics(24).lineHeight;
  EXPECT_EQ(two.y1 - two.y0, one.y1 - one.y0 + lineHeight);
  label->size = {90, 80};
  label->text = "Menu Menu Menu";  // too wide for one line of 90 pixels
  const Box wrapped = ink();
  EXPECT_LE(wrapped.x1 - wrapped.x0, 90);
  EXPECT_GE(wrapped.y1 - wrapped.y0, one.y1 - one.y0 + lineHeight);
}

}  // namespace
}  // namespace kestrane::test
