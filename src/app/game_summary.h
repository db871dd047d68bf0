#pragma once

namespace kestrane {
// Adds the game's lines to the run summary (once): where each ball ended and how fast it went,
// then the level's bounce and trigger counts.
void installGameSummary();
}  // namespace kestrane
