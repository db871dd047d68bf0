/*
 * Draws sliders, text and buttons on a 100 x 40 screen and checks the exact pixels, then feeds
 * pointer input to a button and counts the clicks that arrive. Elements here sit at the screen
 * centre, column 50 and row 20, so their edges follow from their size alone. The drawing tests
 * change an element, call draw() and read the frame again. The button tests skip drawing and hand
 * each pointer state straight to the render system. The font tests need no scene and check
 * decoding, glyph coverage and line width.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/render/font.h"
#include "platform/render/ui_painter.h"
#include "render_fixture.h"

namespace kestrane::test {
namespace {

class UiTest : public RenderTest {
 protected:
  // A 100 x 40 screen (no camera: the scene is black) with a canvas.
  GameObject* canvas() {
    engine().settings.screenWidth = 100;
    engine().settings.screenHeight = 40;
    GameObject* c = object("Canvas");
    c->AddComponent<Canvas>();
    return c;
  }
};

// The fill ends at column 10 + 80 * (value - minValue) / (maxValue - minValue): 0.25 of 0 to 1
// gives 30. Values past the end stop at 90, and an empty range counts as unfilled.
struct Fill {
  float minValue, maxValue, value;
  int filledUpTo;  // first column of the background after the fill
};

class SliderFill : public UiTest, public ::testing::WithParamInterface<Fill> {};

TEST_P(SliderFill, FillsToItsValue) {
  const Fill& f = GetParam();
  auto* s = object("Bar", canvas())->AddComponent<Slider>();
  s->size = {80, 10};  // columns 10 .. 89, rows 15 .. 24
  s->minValue = f.minValue;
  s->maxValue = f.maxValue;
  s->value = f.value;
  s->backgroundColor = {0, 0, 1, 1};
  s->fillColor = {0, 1, 0, 1};
  draw();
  // At either end one colour is missing altogether and has no box to compare, so its pixels are
  // counted instead.
  if (f.filledUpTo > 10) {
    EXPECT_EQ(box(kGreen), (Box{10, 15, f.filledUpTo, 25}));
  } else {
    EXPECT_EQ(count(kGreen), 0);
  }
  if (f.filledUpTo < 90) {
    EXPECT_EQ(box(kBlue), (Box{f.filledUpTo, 15, 90, 25}));
  } else {
    EXPECT_EQ(count(kBlue), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, SliderFill,
                         ::testing::Values(Fill{0, 1, 0, 10}, Fill{0, 1, 0.25f, 30}, Fill{0, 1, 0.5f, 50},
                                           Fill{0, 1, 1, 90}, Fill{10, 20, 15, 50}, Fill{0, 1, 2, 90},
                                           Fill{0, 0, 0, 10}),
                         [](const auto& info) {
                           // std::to_string writes the value with six decimals, so 0.25 and 0.5
                           // keep separate test names, while the whole-number limits are cut to
                           // int.
                           const Fill& f = info.param;
                           return testName(("from " + std::to_string(int(f.minValue)) + " to " +
                                            std::to_string(int(f.maxValue)) + " at " + std::to_string(f.value))
                                               .c_str());
                         });

TEST_F(UiTest, TextSitsWhereItsAlignmentSays) {
  auto* t = object("Label", canvas())->AddComponent<Text>();
  t->size = {40, 30};  // columns 30 .. 69, rows 5 .. 34
  t->text = "I";
  t->fontSize = 12;  // one pixel per font pixel
  t->color = Color::white();
  draw();
  // 'I' is three columns wide at the top and bottom, seven rows high, two rows below the cell top.
  EXPECT_EQ(box(kWhite), (Box{31, 7, 34, 14}));
  // Three pixels for the top bar, five for the stem and three for the bottom bar.
  EXPECT_EQ(count(kWhite), 3 + 5 + 3);
  t->alignment = TextAnchor::MiddleCenter;
  draw();
  // The 5-pixel-wide line is centred on column 50 (rounded to 48) and the 12-row cell on row 20.
  EXPECT_EQ(box(kWhite), (Box{49, 16, 52, 23}));
  // The 5-pixel line ends at column 70 and so starts at 65, with the ink one column in. The 12-row
  // cell ends at row 35 and starts at 23, with the ink two rows down.
  t->alignment = TextAnchor::LowerRight;
  draw();
  EXPECT_EQ(box(kWhite), (Box{66, 25, 69, 32}));
}

TEST_F(UiTest, LongTextBreaksBetweenWordsAndAtLineBreaks) {
  auto* t = object("Label", canvas())->AddComponent<Text>();
  t->size = {36, 40};  // 6 characters of 6 pixels per line
  t->fontSize = 12;
  t->color = Color::white();
  // "II II" is five characters and fits in six; the third word would make eight, so it moves to a
  // second line.
  t->text = "II II II";
  draw();
  const Box wrapped = box(kWhite);
  EXPECT_EQ(wrapped.y1 - wrapped.y0, 12 + 7) << "two lines";
  // Both letters would fit on one line, so only the line break can separate them. A width of 3
  // then shows that they share the same columns.
  t->text = "I\nI";
  draw();
  EXPECT_EQ(box(kWhite).y1 - box(kWhite).y0, 12 + 7);
  EXPECT_EQ(box(kWhite).x1 - box(kWhite).x0, 3);
}

TEST_F(UiTest, ElementsDrawInCanvasThenHierarchyOrder) {
  GameObject* back = canvas();
  back->GetComponent<Canvas>()->sortingOrder = 1;
  GameObject* front = object("Front");
  front->AddComponent<Canvas>()->sortingOrder = 2;
  auto* a = object("A", front)->AddComponent<Button>();
  a->color = {0, 0, 1, 1};
  // Made after A yet expected below it: the canvas order decides before the order of creation.
  auto* b = object("B", back)->AddComponent<Button>();
  b->color = {1, 0, 0, 1};
  // children()[0] is B, the only child so far. At 10 x 10 the new button covers columns 45 to 54,
  // which leaves B visible at column 42.
  auto* child = object("Child", back->children()[0])->AddComponent<Button>();
  child->color = {0, 1, 0, 1};
  child->size = {10, 10};
  draw();
  EXPECT_EQ(px(50, 20), kBlue) << "the canvas with the higher sorting order is on top";
  front->GetComponent<Canvas>()->sortingOrder = 0;
  draw();
  EXPECT_EQ(px(50, 20), kGreen) << "a child is drawn over its parent";
  EXPECT_EQ(px(42, 20), kRed);
}

TEST_F(UiTest, AButtonLabelIsCentredInTheOutlineFont) {
  GameObject* c = canvas();
  auto* b = object("Play", c)->AddComponent<Button>();
  b->size = {80, 30};  // columns 10 .. 89, rows 5 .. 34
  b->color = {0, 0, 1, 1};
  draw();
  EXPECT_EQ(count(kBlue), 80 * 30) << "no label, no ink";
  b->label = "Go";
  b->labelSize = 16;
  b->labelColor = Color::white();
  const Framebuffer& f = draw();
  // The pixels are copied because draw() returns a reference to the render system's frame, and the
  // scene is drawn again below.
  std::vector<Rgba8> labelled;
  Box ink{f.width(), f.height(), 0, 0};
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x) {
      labelled.push_back(f.pixel(x, y));
      // Whatever is neither button nor background counts as ink, including the blended pixels at
      // the edges of the outline letters.
      if (f.pixel(x, y) != kBlue && f.pixel(x, y) != kBlack)
        ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x + 1), std::max(ink.y1, y + 1)};
    }
  ASSERT_LT(ink.x0, ink.x1) << "the label is drawn";
  EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, 50, 1.5) << ink;
  EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, 20, 3) << ink << " (the line's box, not the ink, is centred)";
  EXPECT_GE(ink.x0, 10);
  EXPECT_LE(ink.x1, 90);
  // The very pixels of a centred Text in the outline font over a bare button of that size.
  b->label.clear();
  // Added to the canvas after the button, so the text is drawn over it.
  auto* t = object("Caption", c)->AddComponent<Text>();
  t->size = b->size;
  t->text = "Go";
  t->fontSize = 16;
  t->color = Color::white();
  t->font = TextFont::Sans;
  t->alignment = TextAnchor::MiddleCenter;
  const Framebuffer& g = draw();
  size_t differ = 0;
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x) differ += g.pixel(x, y) != labelled[static_cast<size_t>(y * g.width() + x)];
  EXPECT_EQ(differ, 0u);
}

// Counts the clicks a button sends.
class ClickCounter : public Component {
  KESTRANE_TYPE(ClickCounter)
 public:
  int clicks = 0;
  void Hit() { ++clicks; }
};
// Describes Hit under its name, since the button's call refers to the type and method by strings.
KESTRANE_DESCRIBE(ClickCounter, Component) { return b.base(Component::Type()).method("Hit", &ClickCounter::Hit).build(); }

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The type is registered before the button gets a call that names it.
    TypeRegistry::instance().add<ClickCounter>();
    GameObject* target = object("Target");
    counter = target->AddComponent<ClickCounter>();
    button = object("Play", canvas())->AddComponent<Button>();
    button->size = {20, 10};  // columns 40 .. 59, rows 15 .. 24 (screen y 15 .. 24 from the bottom)
    button->onClick.calls.push_back({target, "ClickCounter", "Hit", "", ""});
  }
  // One frame of pointer input at screen pixel (x, y), y counted from the bottom.
  void pointer(float x, float y, bool down) {
    // Each call starts a new input frame, so a press and its release arrive as two separate
    // frames. Dispatching directly means that no engine frame has to run.
    engine().input.beginFrame();
    engine().input.movePointer({x, y});
    engine().input.setButton(0, down);
    renderSystem().dispatchPointer();
  }
  ClickCounter* counter = nullptr;
  Button* button = nullptr;
};

// The release is at another spot on the same button: the click depends on the button being the
// same, not the pixel.
TEST_F(ButtonTest, PressAndReleaseOverTheButtonClicksIt) {
  pointer(45, 20, true);
  EXPECT_EQ(counter->clicks, 0) << "a press alone does not click";
  EXPECT_EQ(renderSystem().pointer().pressedButton(), button);
  pointer(50, 18, false);
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(renderSystem().pointer().pressedButton(), nullptr);
}

// The three attempts share one counter, which must still be 0 at the end.
TEST_F(ButtonTest, NoClickWhenReleasedElsewhereOrPressedOutsideOrNotInteractable) {
  pointer(45, 20, true);
  pointer(80, 20, false);  // dragged off
  pointer(5, 5, true);
  pointer(45, 20, false);  // pressed outside, released over it
  button->interactable = false;
  pointer(45, 20, true);
  pointer(45, 20, false);
  EXPECT_EQ(counter->clicks, 0);
}

TEST_F(ButtonTest, TopmostButtonTakesThePress) {
  // Same place, size and parent as the first button but added later, so it lies on top. It has no
  // calls of its own, and the counter moves only if the press gets through to the button below.
  auto* cover = object("Cover", button->gameObject().parent())->AddComponent<Button>();
  cover->size = {20, 10};
  pointer(45, 20, true);
  pointer(45, 20, false);
  EXPECT_EQ(counter->clicks, 0);
  // An inactive button no longer takes the press, so the one beneath it gets the click.
  cover->gameObject().SetActive(false);
  pointer(45, 20, true);
  pointer(45, 20, false);
  EXPECT_EQ(counter->clicks, 1);
}

struct Decoding {
  const char* bytes;
  std::vector<uint32_t> codepoints;
};

TEST(FontTest, DecodesUtf8AndReplacesMalformedBytes) {
  // C3 A9 joins the low bits 3 and 0x29 into 0xE9. A stray or cut-off sequence gives one U+FFFD
  // for each of its bytes, and decoding picks up again at the next character, as the x after E2 82
  // shows.
  const Decoding cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},
      {"\x80x", {0xFFFD, 'x'}},
      {"\xE2\x82x", {0xFFFD, 0xFFFD, 'x'}},
  };
  for (const Decoding& c : cases) {
    std::vector<uint32_t> got;
    std::string_view s = c.bytes;
    // nextCodepoint moves i forward itself. It must consume at least one byte even on malformed
    // input, or this loop would not end.
    for (size_t i = 0; i < s.size();) got.push_back(Font::nextCodepoint(s, i));
    EXPECT_EQ(got, c.codepoints) << c.bytes;
  }
}

TEST(FontTest, AccentedLettersHaveGlyphsAndOthersShowAsBoxes) {
  for (uint32_t cp : {uint32_t('a'), uint32_t('~'), 0xE9u, 0xC5u, 0xDFu, 0x20ACu, 0x017Eu}) EXPECT_TRUE(Font::hasGlyph(cp)) << cp;
  for (uint32_t cp : {0x1F600u, 0x4E2Du, 0x07u}) EXPECT_FALSE(Font::hasGlyph(cp)) << cp;
  // Five bytes but three letters: each takes 6 font pixels, less the gap after the last, at scale
  // 2, which makes 34.
  EXPECT_FLOAT_EQ(Font::lineWidth("\xC3\xA9t\xC3\xA9", 2), (3 * 6 - 1) * 2);
}

TEST_F(UiTest, AnAccentedCapitalDrawsAboveTheLetter) {
  auto* t = object("Label", canvas())->AddComponent<Text>();
  t->size = {40, 30};
  t->fontSize = 12;
  t->color = Color::white();
  t->text = "E";
  draw();
  const Box plain = box(kWhite);
  t->text = "\xC3\x89";  // E with acute
  draw();
  // Rows count downwards, so a smaller y0 means that the accent reaches higher, while an equal y1
  // means that the letter's foot has not moved.
  EXPECT_LT(box(kWhite).y0, plain.y0);
  EXPECT_EQ(box(kWhite).y1, plain.y1);
}

}  // namespace
}  // namespace kestrane::test
