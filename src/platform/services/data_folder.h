#pragma once
// The game's data folder (the local stores: leaderboard.db and the others beside it). Every
// store calls afterDurableCommit() once a commit it acknowledges has completed. Natively the
// commit is on disk by then and nothing more is done; in the browser the folder is a copy in
// memory of what IndexedDB holds, and this writes it through (data_folder_web.cpp).
namespace kestrane {

void afterDurableCommit();

}  // namespace kestrane
