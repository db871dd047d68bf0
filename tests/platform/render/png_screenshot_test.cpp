/*
 * Checks PNG writing and reading, on disk and in memory, and then the two ways a drawn frame
 * leaves the renderer: a screenshot file and a ScreenImage filled by ReadPixels. The rendering
 * tests place one red square on a 6 x 4 screen, so that a flipped axis or a stale frame shows up
 * as a wrong pixel. Files and framebuffer count rows from the top, while ReadPixels takes its
 * rectangle from the bottom left. Frames are drawn on demand unless drawEveryFrame is set, so the
 * order of stepping, reading and checking frameNumber matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/render/png_io.h"
#include "platform/render/screenshot.h"
#include "render_fixture.h"

namespace kestrane::test {
namespace {

TEST(PngTest, RgbAndRgbaRoundTripExactly) {
  // The process id keeps test processes running side by side from overwriting each other's file.
  const std::string path = (std::filesystem::temp_directory_path() / ("kestrane_png_roundtrip_" + std::to_string(getpid()) + ".png")).string();
  for (int channels : {3, 4}) {
    std::vector<uint8_t> pixels;
    // 37 shares no factor with 256, so all 45 or 60 bytes differ and a swapped channel or pixel
    // cannot go unnoticed.
    for (int i = 0; i < 5 * 3 * channels; ++i) pixels.push_back(static_cast<uint8_t>(i * 37 % 256));
    std::string error;
    ASSERT_TRUE(writePng(path, pixels.data(), 5, 3, channels, error)) << error;
    Image back;
    ASSERT_TRUE(readPng(path, back, error)) << error;
    ASSERT_EQ(back.width, 5);
    ASSERT_EQ(back.height, 3);
    // Reading gives four channels whatever was written; a three-channel image comes back with
    // alpha 255.
    for (int i = 0; i < 15; ++i)
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(back.pixels[i * 4 + c], c < channels ? pixels[i * channels + c] : 255) << i << "/" << c;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(encodePng(pixels.data(), 5, 3, channels, bytes, error)) << error;
    Image fromMemory;
    ASSERT_TRUE(readPngMemory(bytes, fromMemory, error)) << error;
    EXPECT_EQ(fromMemory.pixels, back.pixels);
  }
  std::filesystem::remove(path);
}

TEST(PngTest, FailuresSayWhy) {
  Image image;
  std::string error;
  EXPECT_FALSE(readPng("/nonexistent/kestrane.png", image, error));
  EXPECT_FALSE(error.empty());
  // Cleared before the next call, so that the message checked below cannot be left over from the
  // previous failure.
  error.clear();
  // Four bytes are fewer than the eight of a PNG signature.
  EXPECT_FALSE(readPngMemory({1, 2, 3, 4}, image, error));
  EXPECT_FALSE(error.empty());
  const uint8_t px[3] = {1, 2, 3};
  error.clear();
  EXPECT_FALSE(writePng("/nonexistent/dir/out.png", px, 1, 1, 3, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(writePng("/tmp/kestrane_empty.png", px, 0, 1, 3, error));
}

TEST_F(RenderTest, ScreenshotIsTheLastFrame) {
  screen(6, 4, 1);
  // The view is 2 units high over 4 pixels, so a unit is 2 pixels and x runs from -1.5 to 1.5: the
  // square covers columns 0 and 1 of rows 1 and 2.
  square("S", {-1, 0, 0}, {1, 1}, {1, 0, 0, 1});
  const std::string path = contentDir() + "/shot.png";
  std::string error;
  ASSERT_TRUE(writeScreenshot(path, error)) << error << ": before any frame, one is drawn";
  Image shot;
  ASSERT_TRUE(readPng(path, shot, error)) << error;
  ASSERT_EQ(shot.width, 6);
  ASSERT_EQ(shot.height, 4);
  const Framebuffer& f = renderSystem().frame();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const uint8_t* p = &shot.pixels[(y * 6 + x) * 4];
      // The file's alpha is not compared; 255 stands in for it.
      EXPECT_EQ((Rgba8{p[0], p[1], p[2], 255}), f.pixel(x, y)) << x << "," << y;
    }
  EXPECT_EQ(f.pixel(0, 1), kRed);
  EXPECT_FALSE(writeScreenshot("/nonexistent/dir/shot.png", error));
  EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos);
}

TEST_F(RenderTest, ScreenImageReadsPixelsFromTheBottomLeft) {
  screen(6, 4, 1);
  square("S", {-1.25f, -0.75f, 0}, {0.5f, 0.5f}, {1, 0, 0, 1});  // the bottom left pixel
  frames(1);
  EXPECT_EQ(renderSystem().frameNumber(), -1) << "nobody has looked: nothing drawn";
  ScreenImage image(6, 4);
  image.ReadPixels(0, 0, 6, 4, 0, 0);
  EXPECT_EQ(renderSystem().frameNumber(), 1) << "reading draws the due frame";
  ASSERT_EQ(px(0, 3), kRed);
  EXPECT_EQ(image.pixels()[(3 * 6) * 3], 255) << "bottom row of the image holds the bottom row of the screen";
  // A rectangle partly off the screen: what lies outside reads black.
  ScreenImage part(2, 2);
  // Only the rectangle's top right pixel is on the screen, at its bottom left corner, so red lands
  // in bytes 3 to 5, the second pixel of the first row.
  part.ReadPixels(-1, -1, 2, 2, 0, 0);
  EXPECT_EQ(part.pixels(), (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
  Image decoded;
  std::string error;
  ASSERT_TRUE(readPngMemory(image.EncodeToPNG(), decoded, error)) << error;
  EXPECT_EQ(decoded.width, 6);
  EXPECT_TRUE(ScreenImage(0, 0).EncodeToPNG().empty());
}

// Moves its object in the frame's hooks and, at the end of that frame, reads the screen the way
// the share button does.
class EndOfFrameReader : public Component {
 public:
  std::vector<uint8_t> seen;
  // The routine waits for the end of the frame, by which time Update has moved the object.
  void Start() override { engine().startRoutine(this, read()); }
  void Update() override { transform().setLocalPosition({-1.25f, -0.75f, 0}); }

 private:
  Routine read() {
    co_await EndOfFrame{};
    ScreenImage image(1, 1);
    image.ReadPixels(0, 0, 1, 1, 0, 0);
    seen = image.pixels();
  }
  static const TypeInfo& Type() {
    static const TypeInfo t = TypeBuilder<EndOfFrameReader>("EndOfFrameReader", TypeCategory::Component).build();
    return t;
  }
  const TypeInfo& type() const override { return Type(); }
};

TEST_F(RenderTest, EndOfFrameRoutinesReadTheFrameJustDrawn) {
  for (bool everyFrame : {false, true}) {
    engine().reset();
    renderSystem().drawEveryFrame = everyFrame;
    screen(6, 4, 1);
    // Starts outside the view, which ends at x 1.5 and y 1, so the reader sees red only if the
    // frame was drawn after Update moved the square to the bottom left pixel.
    SpriteRenderer* s = square("S", {2, 1, 0}, {0.5f, 0.5f}, {1, 0, 0, 1});
    auto* reader = s->gameObject().AddComponent<EndOfFrameReader>();
    frames(1);
    EXPECT_EQ(reader->seen, (std::vector<uint8_t>{255, 0, 0})) << "drawn every frame: " << everyFrame;
    EXPECT_EQ(renderSystem().frameNumber(), 1);
  }
  // The render system outlives this test, so the flag is put back for those that count on drawing
  // on demand.
  renderSystem().drawEveryFrame = false;
}

}  // namespace
}  // namespace kestrane::test
