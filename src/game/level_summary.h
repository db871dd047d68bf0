#pragma once
// The game's lines at the end of a headless run.
#include <string>
#include <vector>

namespace kestrane {

// In a level with an ArcadeLevel, first "level: SCENE", "result: won|lost|playing" and
// "stars: N". Then the counts project.json lists under "summary", in that order: "label: N", where N sums the
// int or float variable of that name over every live machine and the globals. A count no
// machine or global keeps prints nothing.
void levelSummaryLines(std::vector<std::string>& lines);

}  // namespace kestrane
