#include "platform/content/closest_name.h"

#include <algorithm>
#include <cctype>

namespace kestrane {

// Edit distance in half steps: a change of case alone costs 1, any other edit 2.
static size_t distance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1), next(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = 2 * j;
  for (size_t i = 1; i <= a.size(); ++i) {
    next[0] = 2 * i;
    for (size_t j = 1; j <= b.size(); ++j) {
      char x = a[i - 1], y = b[j - 1];
      size_t change = x == y ? 0 : std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)) ? 1 : 2;
      next[j] = std::min({row[j] + 2, next[j - 1] + 2, row[j - 1] + change});
    }
    std::swap(row, next);
  }
  return row[b.size()];
}

std::string closestName(const std::string& wrong, const std::vector<std::string>& candidates) {
  // Up to two edits, fewer for short names, so that unrelated names are never offered.
  size_t limit = wrong.size() < 5 ? 2 : 4;
  std::string best;
  size_t bestDistance = limit + 1;
  for (const std::string& c : candidates) {
    size_t d = distance(wrong, c);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

}  // namespace kestrane
