/*
 * Keeps level results and settings in two SQLite tables behind one connection, which
 * progressStore() opens lazily and shares with its callers. Writes go through a prepared statement
 * that merges into or replaces a row by its key, then call afterDurableCommit(). Reads clamp or
 * drop values outside the limits, so a damaged row cannot pass bad numbers on. Methods with an
 * error parameter give the reason for a failure, while level() and setting() fall back to
 * defaults.
 */
#include "platform/services/progress_store.h"

#include "platform/services/data_folder.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/services/leaderboard_store.h"

namespace kestrane {

namespace {
bool exec(sqlite3* db, const char* sql, std::string& error) {
  // SQLite allocates this text, so it is copied into `error` before being freed; freeing null does
  // nothing.
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Finalizes on every return path, because sqlite3_close refuses to close a connection that still
// has statements. A failed prepare leaves `s` null, which finalize accepts.
struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

// A text column within `limit` bytes, or false.
bool textColumn(sqlite3_stmt* s, int column, size_t limit, std::string& out) {
  // The text is fetched before its length, since fetching may convert the value and change its
  // byte count. A NULL column gives a null pointer and so fails.
  const unsigned char* t = sqlite3_column_text(s, column);
  const int n = sqlite3_column_bytes(s, column);
  if (!t || n < 0 || static_cast<size_t>(n) > limit) return false;
  out.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(n));
  return true;
}
}  // namespace

ProgressStore::~ProgressStore() { close(); }

// Can be called repeatedly; clearing both fields makes isOpen() false and lets open() start
// afresh.
void ProgressStore::close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

bool ProgressStore::open(const std::string& path, std::string& error) {
  close();
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A failure here is not reported from `ec`; the open below then fails and supplies the reason.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, so the message is copied first
    // and the handle is then closed.
    error = db_ ? sqlite3_errmsg(db_) : "cannot open " + path;
    close();
    return false;
  }
  // Another writer holding the file makes a write fail at once rather than stall the frame.
  sqlite3_busy_timeout(db_, 0);
  // Stops at the first failing step, leaving its message in `error`. IF NOT EXISTS keeps the rows
  // of an existing database.
  if (!exec(db_, "PRAGMA journal_mode=WAL;", error) || !exec(db_, "PRAGMA synchronous=FULL;", error) ||
      !exec(db_,
            "CREATE TABLE IF NOT EXISTS levels (mode TEXT NOT NULL, scene TEXT NOT NULL, difficulty INTEGER NOT NULL, "
            "won INTEGER NOT NULL, best INTEGER NOT NULL, stars INTEGER NOT NULL, "
            "PRIMARY KEY (mode, scene, difficulty));"
            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);",
            error)) {
    close();
    return false;
  }
  // Set only after the whole setup succeeded, so a path never stands beside a closed store.
  path_ = path;
  return true;
}

bool ProgressStore::record(const std::string& mode, const std::string& scene, int difficulty, bool won, int64_t score,
                           int stars, std::string& error) {
  if (!db_) {
    error = "the progress store is not open";
    return false;
  }
  // The same limit that all() applies when reading: 128 bytes pass, 129 are refused.
  if (mode.size() > kMaxName || scene.size() > kMaxName) {
    error = "a mode or scene name longer than 128 bytes";
    return false;
  }
  // On a key already present, each column keeps the larger value. A stored win with best 500 and 2
  // stars, followed by a loss with 300 and 3 stars, becomes a win with 500 and 3.
  Statement st;
  // One statement is its own transaction: once step says DONE it has committed (and, with
  // synchronous=FULL, reached the disk).
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO levels (mode, scene, difficulty, won, best, stars) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                         "ON CONFLICT (mode, scene, difficulty) DO UPDATE SET won = max(won, excluded.won), "
                         "best = max(best, excluded.best), stars = max(stars, excluded.stars);",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3_bind_text(st.s, 1, mode.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, scene.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st.s, 3, difficulty);
  sqlite3_bind_int(st.s, 4, won ? 1 : 0);
  // A negative score is stored as 0, and stars are held to 0..3, so 5 becomes 3.
  sqlite3_bind_int64(st.s, 5, std::max<int64_t>(score, 0));
  sqlite3_bind_int(st.s, 6, std::clamp(stars, 0, 3));
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  afterDurableCommit();  // committed: the browser writes the data folder through
  return true;
}

bool ProgressStore::all(std::vector<LevelProgress>& out, std::string& error) const {
  out.clear();
  if (!db_) {
    error = "the progress store is not open";
    return false;
  }
  Statement st;
  if (sqlite3_prepare_v2(db_, "SELECT mode, scene, difficulty, won, best, stars FROM levels ORDER BY mode, scene, difficulty;",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    LevelProgress p;
    // An unreadable name drops this row alone; the remaining rows are still read.
    if (!textColumn(st.s, 0, kMaxName, p.mode) || !textColumn(st.s, 1, kMaxName, p.scene)) continue;
    p.difficulty = sqlite3_column_int(st.s, 2);
    p.won = sqlite3_column_int(st.s, 3) != 0;
    p.best = std::max<int64_t>(sqlite3_column_int64(st.s, 4), 0);
    p.stars = std::clamp(sqlite3_column_int(st.s, 5), 0, 3);
    if (p.difficulty < 0 || p.difficulty > 2) continue;
    out.push_back(std::move(p));
  }
  // The loop also ends on an error, in which case `out` may already hold the rows read before it.
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

LevelProgress ProgressStore::level(const std::string& mode, const std::string& scene, int difficulty) const {
  // The fields not listed keep their defaults, so each early return means "never finished".
  LevelProgress p{mode, scene, difficulty};
  if (!db_) return p;
  Statement st;
  if (sqlite3_prepare_v2(db_, "SELECT won, best, stars FROM levels WHERE mode = ?1 AND scene = ?2 AND difficulty = ?3;",
                         -1, &st.s, nullptr) != SQLITE_OK)
    return p;
  sqlite3_bind_text(st.s, 1, mode.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, scene.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st.s, 3, difficulty);
  // The three columns form the primary key, so one step finds the only possible row.
  if (sqlite3_step(st.s) == SQLITE_ROW) {
    p.won = sqlite3_column_int(st.s, 0) != 0;
    p.best = std::max<int64_t>(sqlite3_column_int64(st.s, 1), 0);
    p.stars = std::clamp(sqlite3_column_int(st.s, 2), 0, 3);
  }
  return p;
}

// Unlike record(), the newest value replaces the old one.
bool ProgressStore::setSetting(const std::string& key, const std::string& value, std::string& error) {
  if (!db_) {
    error = "the progress store is not open";
    return false;
  }
  if (key.size() > kMaxName || value.size() > kMaxSetting) {
    error = "a setting past its limit";
    return false;
  }
  Statement st;
  if (sqlite3_prepare_v2(db_, "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value;",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, value.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  afterDurableCommit();  // committed: the browser writes the data folder through
  return true;
}

std::string ProgressStore::setting(const std::string& key, const std::string& fallback) const {
  if (!db_) return fallback;
  Statement st;
  if (sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1;", -1, &st.s, nullptr) != SQLITE_OK)
    return fallback;
  sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::string value;
  // A stored empty value is returned as it is; a missing row or a value over the limit gives
  // `fallback`.
  if (sqlite3_step(st.s) == SQLITE_ROW && textColumn(st.s, 0, kMaxSetting, value)) return value;
  return fallback;
}

std::string progressDatabasePath() {
  // Only the folder is taken from the leaderboard path: data/leaderboard.db gives
  // data/progress.db.
  return (std::filesystem::path(leaderboardDatabasePath()).parent_path() / "progress.db").string();
}

ProgressStore* progressStore() {
  static ProgressStore store;
  // Remembers the path that last failed, so repeated calls neither retry it nor log again. A
  // different path is tried, and a success clears the memory.
  static std::string failedPath;
  const std::string path = progressDatabasePath();
  if (store.isOpen() && store.path() == path) return &store;
  if (path == failedPath) return nullptr;
  std::string error;
  // open() first closes any connection to the former path; callers holding the pointer see the
  // same object move to the new database.
  if (!store.open(path, error)) {
    failedPath = path;
    engine().log.warning("The progress store cannot be opened: " + error);
    return nullptr;
  }
  failedPath.clear();
  return &store;
}

}  // namespace kestrane
