#pragma once
// The game's data folder (the local stores: leaderboard.db and the others beside it). Every
// store calls afterDurableCommit() once a commit it acknowledges has completed. Natively the
// commit is on disk by then and nothing more is done; in the browser the folder is a copy in
// memory of what IndexedDB holds, and this starts writing it through (data_folder_web.cpp).
//
// What the game acknowledges to the player waits for whenDataKept(): a closed tab loses nothing
// acknowledged. Natively that is at once; in the browser it is once a write to IndexedDB begun
// after the last commit has finished, on the main thread and between frames (no frame waits).
#include <functional>
#include <string>

namespace kestrane {

void afterDurableCommit();

// Calls `then` once every commit made so far is kept (true) or its write-through failed (false,
// with the reason): at once when nothing is being written.
void whenDataKept(std::function<void(bool kept, const std::string& error)> then);

// Whether every commit made so far is kept.
bool dataKept();

}  // namespace kestrane
