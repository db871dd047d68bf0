#pragma once

namespace kestrane {
// Adds the game's lines to the run summary (once): where each ball ended and how fast it went.
void installGameSummary();
}  // namespace kestrane
