// The pair table every physics family follows its contacts in: a pair is found by its two ids in
// either order, keeps them in the order it was made with, and stays findable as the table grows
// and as parted pairs are forgotten.
#include <gtest/gtest.h>

#include <vector>

#include "platform/contacts/contact_pairs.h"

namespace kestrane {
namespace {

struct TestPair : ContactPairState {
  int tag = 0;
};

Id idOf(uint32_t i) { return {i * 7 + 3, i % 5 + 1}; }

TEST(ContactPairTable, FindsEachPairByItsIdsInEitherOrderAcrossGrowthAndRemoval) {
  ContactPairTable<TestPair> table;
  EXPECT_EQ(table.find(idOf(1), idOf(2)), -1);
  // Far past the first room (256 pairs, 512 slots), so that the table is indexed again as it grows.
  constexpr int kPairs = 1500;
  for (int i = 0; i < kPairs; ++i) {
    const int at = table.insert(idOf(i + 1), idOf(i));  // the later id first: kept as given
    ASSERT_EQ(at, i);
    table[static_cast<size_t>(at)].tag = i;
  }
  // A pair asked for again, in either order, is the one there is.
  EXPECT_EQ(table.insert(idOf(10), idOf(11)), 10);
  EXPECT_EQ(table.insert(idOf(11), idOf(10)), 10);
  ASSERT_EQ(table.size(), static_cast<size_t>(kPairs));
  for (int i = 0; i < kPairs; ++i) {
    ASSERT_EQ(table.find(idOf(i + 1), idOf(i)), i);
    ASSERT_EQ(table.find(idOf(i), idOf(i + 1)), i);
    EXPECT_EQ(table[static_cast<size_t>(i)].a, idOf(i + 1));
    EXPECT_EQ(table[static_cast<size_t>(i)].b, idOf(i));
  }
  EXPECT_EQ(table.find(idOf(0), idOf(2)), -1);  // two ids that only meet other ids

  // Forgetting every third pair keeps the others in their order, each found where it now is.
  table.removeParted([](const TestPair& p) { return p.tag % 3 == 0; });
  std::vector<int> left;
  for (size_t i = 0; i < table.size(); ++i) left.push_back(table[i].tag);
  ASSERT_EQ(left.size(), static_cast<size_t>(kPairs - (kPairs + 2) / 3));
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_NE(left[i] % 3, 0);
    if (i > 0) {
      EXPECT_LT(left[i - 1], left[i]);
    }
    EXPECT_EQ(table.find(idOf(static_cast<uint32_t>(left[i])), idOf(static_cast<uint32_t>(left[i] + 1))), static_cast<int>(i));
  }
  for (int i = 0; i < kPairs; i += 3) EXPECT_EQ(table.find(idOf(i), idOf(i + 1)), -1);
}

}  // namespace
}  // namespace kestrane
