#pragma once
// "Did you mean" for misspelt names in content: types, fields, operations, states, variables,
// sprites, clips, scenes, tags: any closed set of names that content picks from.
#include <string>
#include <vector>

namespace kestrane {

// The candidate nearest to `wrong` by edits (case counts half), or "" when none is close.
std::string closestName(const std::string& wrong, const std::vector<std::string>& candidates);

// `; did you mean "NAME"?` for the nearest candidate, or "" when none is close: the tail of an
// error or warning text.
std::string didYouMean(const std::string& wrong, const std::vector<std::string>& candidates);

// "a, b, c" (at most `shown` names, then ", ..."), or "none".
std::string nameList(const std::vector<std::string>& names, size_t shown = 40);

}  // namespace kestrane
