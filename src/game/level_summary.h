#pragma once
// The game's lines at the end of a headless run.
#include <string>
#include <vector>

namespace kestrane {

// How often the balls bounced and the trigger zones fired, as the level's machines count them in
// their int variables "bounces" and "triggerEvents" (summed over every live machine). Nothing
// when no machine keeps such a count.
void levelSummaryLines(std::vector<std::string>& lines);

}  // namespace kestrane
