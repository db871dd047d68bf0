#pragma once
// The game's levels in the order a player meets them: `levels.json` of the content folder names
// each mode and its levels' scenes,
//   {"modes": [{"mode": "campaign", "levels": ["Level1", "Level2"]}, {"mode": "bosses", "levels": ["Boss1"]}]}
// A level is unlocked at a difficulty when it is its mode's first or the one before it was won
// at that difficulty.
#include <string>
#include <vector>

#include "platform/services/progress_store.h"

namespace kestrane {

struct CatalogLevel {
  std::string mode;
  int number = 0;  // from 1 within its mode
  std::string scene;
};

class LevelCatalog {
 public:
  // Reads <contentDir>/levels.json; no such file is an empty catalog. False with the reason
  // (file, what was expected) for a file that is not of the form above or names a scene twice.
  bool load(const std::string& contentDir, std::string& error);
  const std::vector<CatalogLevel>& levels() const { return levels_; }
  const std::vector<std::string>& modes() const { return modes_; }
  std::vector<CatalogLevel> ofMode(const std::string& mode) const;
  const CatalogLevel* find(const std::string& scene) const;
  // The level after `scene` in its mode, or null for the last.
  const CatalogLevel* next(const std::string& scene) const;
  bool unlocked(const CatalogLevel& level, int difficulty, const ProgressStore* store) const;

  // The catalog of the run's content folder, read once per folder (empty, with a warning in
  // the log, when it cannot be read).
  static const LevelCatalog& current();

 private:
  std::vector<CatalogLevel> levels_;
  std::vector<std::string> modes_;
};

}  // namespace kestrane
