/*
 * Keeps reported scores in one SQLite table. open() prepares the folder, the connection and the
 * table, and must succeed before add() or a query can; until then they return false with a reason.
 * Each add() commits a row of its own and then calls afterDurableCommit(), while all() and best()
 * share query(), which turns rows into StoredScore values.
 */
#include "platform/services/leaderboard_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/services/data_folder.h"
#include "platform/services/service_settings.h"

namespace kestrane {

namespace {
// On failure the text SQLite allocated is copied into `error` and then freed; freeing null does
// nothing.
bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Binds and steps one statement; the statement is always finalised.
struct Statement {
  // Stays null when preparing fails, and finalising null does nothing.
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};
}  // namespace

// An absolute setting is used as it stands; a relative one goes under "kestrane" in the first base
// that is set, an empty variable counting as unset. With no XDG_DATA_HOME and HOME=/home/p, the
// default gives /home/p/.local/share/kestrane/leaderboard.db.
std::string leaderboardDatabasePath() {
  std::filesystem::path p = serviceString("gameServices", "database", "leaderboard.db");
  if (p.is_absolute()) return p.string();
  std::filesystem::path base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
  else if (const char* h = std::getenv("HOME"); h && *h) base = std::filesystem::path(h) / ".local/share";
  else base = std::filesystem::temp_directory_path();
  return (base / "kestrane" / p).string();
}

LeaderboardStore::~LeaderboardStore() { close(); }

// Clearing the handle lets this run again, from open() or the destructor, without closing twice.
void LeaderboardStore::close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool LeaderboardStore::open(const std::string& path, std::string& error) {
  close();
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A failure is not reported from `ec`: if the folder is missing, opening the database fails next
  // and gives the error.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails. It holds the message, so it is read
    // before close() releases it.
    error = db_ ? sqlite3_errmsg(db_) : "cannot open " + path;
    close();
    return false;
  }
  // A writer that holds the database makes a report fail at once rather than stall the frame.
  sqlite3_busy_timeout(db_, 0);
  // The synchronous setting belongs to the connection, so it is made at each open; add() relies on
  // it. The table is created only if absent, which keeps earlier scores.
  if (!exec(db_, "PRAGMA journal_mode=WAL;", error) || !exec(db_, "PRAGMA synchronous=FULL;", error) ||
      !exec(db_,
            "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY, leaderboard TEXT NOT NULL, "
            "score INTEGER NOT NULL, player TEXT NOT NULL, reported_at REAL NOT NULL);",
            error)) {
    close();
    return false;
  }
  return true;
}

bool LeaderboardStore::add(const std::string& leaderboard, int64_t score, const std::string& player,
                           std::string& error) {
  if (!db_) {
    error = "the leaderboard store is not open";
    return false;
  }
  Statement st;
  if (sqlite3_prepare_v2(db_, "INSERT INTO scores (leaderboard, score, player, reported_at) VALUES (?, ?, ?, ?);",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  // Seconds since the Unix epoch, with the fraction kept.
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  sqlite3_bind_text(st.s, 1, leaderboard.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(st.s, 2, score);
  sqlite3_bind_text(st.s, 3, player.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_double(st.s, 4, now);
  // One statement outside a transaction is its own transaction: when step returns DONE, it
  // has committed (and, with synchronous=FULL, reached the disk).
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  // Reached only once the row is committed; a failed insert has returned before this.
  afterDurableCommit();
  return true;
}

// The SQL must select leaderboard, score, player and reported_at in that order, since columns are
// read by position. `limit` is bound only along with a leaderboard. Old contents of `out` are
// dropped first, and if reading fails midway the rows already read stay in it.
bool LeaderboardStore::query(const char* sql, const std::string* leaderboard, int limit,
                             std::vector<StoredScore>& out, std::string& error) const {
  out.clear();
  if (!db_) {
    error = "the leaderboard store is not open";
    return false;
  }
  Statement st;
  if (sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  if (leaderboard) {
    sqlite3_bind_text(st.s, 1, leaderboard->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 2, limit);
  }
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    StoredScore s;
    // Text columns are declared NOT NULL, so a row has no null text to build the string from.
    // SQLite's pointer lasts only until the next step, hence the copy.
    s.leaderboard = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    s.score = sqlite3_column_int64(st.s, 1);
    s.player = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 2));
    s.reportedAt = sqlite3_column_double(st.s, 3);
    out.push_back(std::move(s));
  }
  // The loop ends on any code but a row, so only DONE means the whole result was read.
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

bool LeaderboardStore::all(std::vector<StoredScore>& out, std::string& error) const {
  return query("SELECT leaderboard, score, player, reported_at FROM scores ORDER BY leaderboard, score DESC, id;",
               nullptr, 0, out, error);
}

// Equal scores come in order of id: with 50, 70 and 70 stored as ids 1, 2 and 3, a limit of 2
// gives ids 2 and 3. A limit of 0 gives no rows, and SQLite takes a negative one as no limit.
bool LeaderboardStore::best(const std::string& leaderboard, int limit, std::vector<StoredScore>& out,
                            std::string& error) const {
  return query("SELECT leaderboard, score, player, reported_at FROM scores WHERE leaderboard = ? "
               "ORDER BY score DESC, id LIMIT ?;",
               &leaderboard, limit, out, error);
}

}  // namespace kestrane
