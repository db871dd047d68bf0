// Outlines become convex pieces that Box2D can simulate, covering exactly the same area.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics2d/convex_split.h"

namespace kestrane {
namespace {

// Shoelace sum over each edge, with the index wrapping so the last point joins the first. The
// result is signed: positive for counterclockwise outlines, negative for clockwise ones. The unit
// square gives (0 + 1 + 1 + 0) / 2 = 1, and -1 when listed the other way.
float area(const std::vector<Vector2>& p) {
  float s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 a = p[i], b = p[(i + 1) % p.size()];
    s += a.x * b.y - a.y * b.x;
  }
  return s * 0.5f;
}

// Evenly spaced points on the unit circle, counterclockwise. The loop stops before n, so the first
// point is not repeated at the end.
std::vector<Vector2> circleOutline(int n) {
  std::vector<Vector2> p;
  for (int i = 0; i < n; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({std::cos(a), std::sin(a)});
  }
  return p;
}

struct Case {
  const char* name;
  std::vector<Vector2> outline;
  size_t pieces;  // 0 means "any"
};

class ConvexSplit : public ::testing::TestWithParam<Case> {};

TEST_P(ConvexSplit, PiecesAreConvexSmallCounterClockwiseAndCoverTheOutline) {
  const Case& c = GetParam();
  std::vector<std::vector<Vector2>> pieces;
  splitIntoConvexPieces(c.outline, 8, pieces);
  if (c.pieces) {
    EXPECT_EQ(pieces.size(), c.pieces);
  }
  float total = 0;
  for (const auto& p : pieces) {
    EXPECT_LE(p.size(), 8u);
    EXPECT_GE(p.size(), 3u);
    EXPECT_TRUE(isConvexOutline(p.data(), p.size()));
    EXPECT_GT(area(p), 0);
    total += area(p);
  }
  // The pieces are all counterclockwise while an outline may be clockwise, so only the outline's
  // area needs its sign dropped.
  EXPECT_NEAR(total, std::fabs(area(c.outline)), 1e-4f);
}

// LShape has one inward corner and needs two pieces; Cup has two and needs three. ManyVertices is
// convex but over the limit of 8: each cut adds two corners, so two cuts give 20 + 4 = 24, just
// filling three pieces. The names become test names, so they must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Outlines, ConvexSplit,
    ::testing::Values(
        Case{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        Case{"Clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        Case{"RepeatedAndStraightPoints", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1},
        Case{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        Case{"Cup", {{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}}, 3},
        Case{"Star",
             {{0, 3}, {0.7f, 1}, {3, 1}, {1.1f, -0.4f}, {1.8f, -2.6f}, {0, -1.2f}, {-1.8f, -2.6f}, {-1.1f, -0.4f},
              {-3, 1}, {-0.7f, 1}},
             0},
        Case{"ManyVertices", circleOutline(20), 3}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ConvexSplitEdges, OutlinesWithoutAreaGiveNoPieces) {
  // Starts with a leftover entry, so the first check also proves that old output is cleared.
  std::vector<std::vector<Vector2>> pieces{{{0, 0}}};
  splitIntoConvexPieces({{0, 0}, {1, 1}, {2, 2}}, 8, pieces);
  EXPECT_TRUE(pieces.empty());
  splitIntoConvexPieces({{0, 0}, {1, 0}}, 8, pieces);
  EXPECT_TRUE(pieces.empty());
  splitIntoConvexPieces({}, 8, pieces);
  EXPECT_TRUE(pieces.empty());
}

TEST(ConvexSplitEdges, ASelfCrossingOutlineIsCoveredByItsHull) {
  std::vector<std::vector<Vector2>> pieces;
  splitIntoConvexPieces({{0, 0}, {4, 0}, {0, 3}, {4, 3}, {2, 5}}, 8, pieces);  // its last edge crosses its second
  ASSERT_FALSE(pieces.empty());
  float total = 0;
  for (const auto& p : pieces) {
    EXPECT_TRUE(isConvexOutline(p.data(), p.size()));
    total += area(p);
  }
  EXPECT_GT(total, 0);
  // The hull is the 4 by 3 rectangle with a triangle of base 4 and height 2 on top: 12 + 4 = 16.
  EXPECT_LE(total, 4 * 3 + 0.5f * 4 * 2 + 1e-4f);  // no more than the hull
}

}  // namespace
}  // namespace kestrane
