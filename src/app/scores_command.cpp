// kestrane scores: what the local leaderboard store holds, board by board, best first.
#include <CLI/CLI.hpp>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>

#include "app/commands.h"
#include "app/content_session.h"
#include "game/shell/leaderboard_ids.h"
#include "platform/engine/held_number.h"
#include "platform/services/leaderboard_store.h"

namespace kestrane {

namespace {

// An id that none of the known boards has comes back bare, so its scores are still listed.
std::string boardName(const std::string& id) {
  for (const auto& [name, known] : LeaderboardIds::all())
    if (known == id) return name + " (" + id + ")";
  return id;
}

std::string when(double seconds) {
  // A stored time is outside input: held to the years 1970 .. 9999 (or to the end of a narrow
  // time_t's range, as in the browser build).
  constexpr long long kYear9999 = 253402300799LL;
  // The comparison is made in long long, so the limit is not narrowed first. With a 32-bit time_t
  // the latest time is 2147483647, which prints as 2038-01-19 03:14:07 UTC.
  constexpr std::time_t kLatest = static_cast<long long>(std::numeric_limits<std::time_t>::max()) < kYear9999
                                      ? std::numeric_limits<std::time_t>::max()
                                      : static_cast<std::time_t>(kYear9999);
  const std::time_t t = heldInRange<std::time_t>(seconds, 0, kLatest, 0);
  std::tm utc{};
  gmtime_r(&t, &utc);
  // The cap at year 9999 keeps the text at 23 characters and the terminator, so strftime has room
  // for all of it.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

int printScores(const std::string& content, CommandIO& io) {
  ContentSession session(content);
  const std::string path = leaderboardDatabasePath();
  LeaderboardStore store;
  std::string error;
  std::vector<StoredScore> all;
  std::error_code ec;
  // Tested before opening, so that a store not yet made counts as "no scores yet" and success, not
  // as a failed read.
  if (!std::filesystem::exists(path, ec)) {
    io.out << "store: " << path << "\nno scores yet\n";
    return kExitDone;
  }
  // The rows are asked for only once the store is open; either step leaves its reason in the same
  // error text.
  if (!store.openToRead(path, error) || !store.all(all, error)) {
    io.err << "kestrane: cannot read the leaderboard store " << path << ": " << error << '\n';
    return kExitFailure;
  }
  io.out << "store: " << path << '\n';
  if (all.empty()) io.out << "no scores yet\n";
  if (store.skippedRows() > 0)
    io.err << "warning: " << store.skippedRows() << " rows of " << path << " left out (not a score: a value of another kind)\n";
  std::string board;
  int rank = 0;
  for (const StoredScore& s : all) {
    // A heading is printed when the id differs from the row before, so the rows must come grouped
    // by board and best first: rows of boards a, a, b get ranks 1, 2, 1.
    if (s.leaderboard != board) {
      board = s.leaderboard;
      rank = 0;
      io.out << boardName(board) << ":\n";
    }
    io.out << "  " << ++rank << ". " << s.score << "  " << s.player << "  " << when(s.reportedAt) << '\n';
  }
  return kExitDone;
}

}  // namespace

Command addScoresCommand(CLI::App& app) {
  // Shared with the returned lambda, as the string must outlive this function; the lambda reads it
  // only when the command runs.
  auto content = std::make_shared<std::string>(KESTRANE_CONTENT_DIR);
  CLI::App* sub = app.add_subcommand("scores", "print the local leaderboard store, best scores first");
  addContentOption(*sub, *content);
  return {sub, [content](CommandIO& io) { return printScores(*content, io); }};
}

}  // namespace kestrane
