#pragma once
// The player's progress on this device: for each level (by mode and scene) and difficulty,
// whether it was won, the best score and the most stars; and a few settings (the chosen language
// and difficulty, a banked bonus). An SQLite database of its own (WAL, synchronous full) in the
// folder of the leaderboard store. Every write is one transaction: when a call returns true, its
// result has committed and survives the process being killed. A store that is locked or broken
// makes the call fail with the reason; it never throws.
//
// Rows read back are checked against the limits below; a row past them is left out.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace kestrane {

struct LevelProgress {
  std::string mode;   // "campaign", "bosses"
  std::string scene;  // the level's scene
  int difficulty = 0;  // 0 easy, 1 normal, 2 hard
  bool won = false;
  int64_t best = 0;
  int stars = 0;  // 0..3
};

class ProgressStore {
 public:
  static constexpr size_t kMaxName = 128;      // bytes of a mode, scene or setting name
  static constexpr size_t kMaxSetting = 1024;  // bytes of a setting's value

  ProgressStore() = default;
  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  // Opens (creating it and its folder when missing) the database at `path`.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }
  void close();

  // One finished round: a win stays a win, the best score and the stars only go up.
  bool record(const std::string& mode, const std::string& scene, int difficulty, bool won, int64_t score, int stars,
              std::string& error);
  // Every level's progress, by mode, scene and difficulty.
  bool all(std::vector<LevelProgress>& out, std::string& error) const;
  // One level at one difficulty; a level never finished reads as not won, 0, 0.
  LevelProgress level(const std::string& mode, const std::string& scene, int difficulty) const;

  bool setSetting(const std::string& key, const std::string& value, std::string& error);
  // The setting's value, or `fallback` when it was never set (or cannot be read).
  std::string setting(const std::string& key, const std::string& fallback = {}) const;

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
};

// progress.db beside the leaderboard store.
std::string progressDatabasePath();

// The game's store, opened at progressDatabasePath() on first use and opened again when that
// path has changed since (a test's data folder). Null, with one warning in the log, when it
// cannot be opened.
ProgressStore* progressStore();

}  // namespace kestrane
