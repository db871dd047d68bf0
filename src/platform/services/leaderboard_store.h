#pragma once
// The local leaderboard store, an SQLite database in WAL mode with full synchronisation: add()
// returns true only once its transaction has committed, so a score the game was told about
// survives the process being killed. A database that is locked or broken makes add() fail; it
// never throws.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kestrane {

struct StoredScore {
  std::string leaderboard;
  int64_t score = 0;
  std::string player;
  double reportedAt = 0;  // seconds since the epoch
};

class LeaderboardStore {
 public:
  LeaderboardStore() = default;
  ~LeaderboardStore();
  LeaderboardStore(const LeaderboardStore&) = delete;
  LeaderboardStore& operator=(const LeaderboardStore&) = delete;

  // Opens (creating it and its folder when missing) the database at `path`.
  bool open(const std::string& path, std::string& error);
  // Opens an existing database for reading only (add() then fails).
  bool openToRead(const std::string& path, std::string& error);
  bool isOpen() const { return db_ != nullptr; }
  void close();

  bool add(const std::string& leaderboard, int64_t score, const std::string& player, std::string& error);
  // Every score, by leaderboard, best (highest) first, then in the order reported.
  bool all(std::vector<StoredScore>& out, std::string& error) const;
  // The best `limit` scores of one leaderboard.
  bool best(const std::string& leaderboard, int limit, std::vector<StoredScore>& out, std::string& error) const;
  // Rows the last query left out because their values were not a score's.
  size_t skippedRows() const { return skipped_; }
  // A stored leaderboard id or player name is at most this long.
  static constexpr size_t kMaxStoredTextBytes = 1024;

 private:
  bool query(const char* sql, const std::string* leaderboard, int limit, std::vector<StoredScore>& out,
             std::string& error) const;
  static bool readRow(sqlite3_stmt* s, StoredScore& out);
  sqlite3* db_ = nullptr;
  mutable size_t skipped_ = 0;
};

// Where the store lives: `gameServices.database` of the settings; a relative path (the default
// is "leaderboard.db") is taken inside $XDG_DATA_HOME/kestrane (~/.local/share/kestrane).
std::string leaderboardDatabasePath();

}  // namespace kestrane
