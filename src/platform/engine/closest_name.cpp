#include "platform/engine/closest_name.h"

#include <algorithm>
#include <cctype>

namespace kestrane {

// Edit distance in half steps: a change of case alone costs 1, any other edit 2; two
// neighbouring letters swapped ("Wiat") count as one edit, the commonest typo.
static size_t distance(const std::string& a, const std::string& b) {
  const size_t w = b.size() + 1;
  std::vector<size_t> d((a.size() + 1) * w);
  auto at = [&](size_t i, size_t j) -> size_t& { return d[i * w + j]; };
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  for (size_t j = 0; j <= b.size(); ++j) at(0, j) = 2 * j;
  for (size_t i = 1; i <= a.size(); ++i) {
    at(i, 0) = 2 * i;
    for (size_t j = 1; j <= b.size(); ++j) {
      char x = a[i - 1], y = b[j - 1];
      size_t change = x == y ? 0 : lower(x) == lower(y) ? 1 : 2;
      at(i, j) = std::min({at(i - 1, j) + 2, at(i, j - 1) + 2, at(i - 1, j - 1) + change});
      if (i > 1 && j > 1 && x == b[j - 2] && a[i - 2] == y && x != y) at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 2);
    }
  }
  return at(a.size(), b.size());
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

std::string didYouMean(const std::string& wrong, const std::vector<std::string>& candidates) {
  if (wrong.empty()) return "";  // nothing was written: no name is nearer than another
  std::string near = closestName(wrong, candidates);
  return near.empty() || near == wrong ? "" : "; did you mean \"" + near + "\"?";
}

std::string nameList(const std::vector<std::string>& names, size_t shown) {
  std::string out;
  for (size_t i = 0; i < names.size() && i < shown; ++i) out += (i ? ", " : "") + names[i];
  if (names.size() > shown) out += ", ...";
  return out.empty() ? "none" : out;
}

}  // namespace kestrane
