#pragma once
// The game's lines at the end of a headless run.
#include <string>
#include <vector>

namespace kestrane {

// How often the balls bounced and the trigger zones fired, as the level's machines count them in
// their int variables "bounces" and "triggerEvents", and the crates level's hits ("floorHits",
// "wallHits", "bumps", "targetHits", "particleHits"), each summed over every live machine.
// Nothing for a count that no machine keeps.
void levelSummaryLines(std::vector<std::string>& lines);

}  // namespace kestrane
