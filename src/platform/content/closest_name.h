#pragma once
// "Did you mean" for misspelt type names in content.
#include <string>
#include <vector>

namespace kestrane {

// The candidate nearest to `wrong` by edits (case counts half), or "" when none is close.
std::string closestName(const std::string& wrong, const std::vector<std::string>& candidates);

}  // namespace kestrane
