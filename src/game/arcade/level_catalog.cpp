/*
 * Turns levels.json into one flat list of levels in file order and answers every lookup by
 * scanning that list. A level's neighbours in the list decide what follows it and what must be won
 * before it opens, so the order of the file is the order of play. One shared catalog is kept for
 * the whole process and refilled when the content folder changes.
 */
#include "game/arcade/level_catalog.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/engine/engine.h"

namespace kestrane {

bool LevelCatalog::load(const std::string& contentDir, std::string& error) {
  levels_.clear();
  modes_.clear();
  const std::filesystem::path file = std::filesystem::path(contentDir) / "levels.json";
  std::error_code ec;
  // With an error code, exists() returns false instead of throwing, so a folder that cannot be
  // examined also counts as an empty catalog.
  if (!std::filesystem::exists(file, ec)) return true;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: malformed or empty text gives a discarded value, which
  // is no object and fails the check below.
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  // Both lists are emptied on failure, so a file that goes wrong halfway leaves no partial catalog
  // behind.
  auto fail = [&](const std::string& what) {
    error = file.string() + ": " + what;
    levels_.clear();
    modes_.clear();
    return false;
  };
  if (!j.is_object() || !j.contains("modes") || !j["modes"].is_array())
    return fail("expected an object with \"modes\", an array");
  // One set spans all modes, because find(), next() and unlocked() search by scene name without
  // the mode.
  std::set<std::string> scenes;
  for (size_t m = 0; m < j["modes"].size(); ++m) {
    const auto& mode = j["modes"][m];
    const std::string at = "$.modes[" + std::to_string(m) + "]";
    if (!mode.is_object() || !mode.contains("mode") || !mode["mode"].is_string() || !mode.contains("levels") ||
        !mode["levels"].is_array())
      return fail(at + ": expected {\"mode\": NAME, \"levels\": [SCENE, ...]}");
    const std::string name = mode["mode"].get<std::string>();
    if (name.empty() || name.size() > ProgressStore::kMaxName) return fail(at + ".mode: expected a name of 1 to 128 bytes");
    modes_.push_back(name);
    // Numbering restarts for each entry: campaign with two levels and bosses with one give 1, 2,
    // 1.
    int number = 0;
    for (const auto& scene : mode["levels"]) {
      if (!scene.is_string() || scene.get<std::string>().empty() || scene.get<std::string>().size() > ProgressStore::kMaxName)
        return fail(at + ".levels: expected scene names");
      if (!scenes.insert(scene.get<std::string>()).second)
        return fail(at + ".levels: the scene " + scene.get<std::string>() + " is listed twice");
      levels_.push_back({name, ++number, scene.get<std::string>()});
    }
  }
  return true;
}

std::vector<CatalogLevel> LevelCatalog::ofMode(const std::string& mode) const {
  std::vector<CatalogLevel> out;
  for (const CatalogLevel& l : levels_)
    if (l.mode == mode) out.push_back(l);
  return out;
}

// The pointer leads into levels_, so it holds until the next load().
const CatalogLevel* LevelCatalog::find(const std::string& scene) const {
  for (const CatalogLevel& l : levels_)
    if (l.scene == scene) return &l;
  return nullptr;
}

const CatalogLevel* LevelCatalog::next(const std::string& scene) const {
  // Adding 1 on the left keeps an empty list from wrapping size() - 1 round to a huge number.
  for (size_t i = 0; i + 1 < levels_.size(); ++i)
    if (levels_[i].scene == scene && levels_[i + 1].mode == levels_[i].mode) return &levels_[i + 1];
  return nullptr;
}

// The first level is open even without a store. Level2 at difficulty 1 needs Level1 won at
// difficulty 1; a win at 0 does not count. A null store or an unlisted scene leaves a later level
// locked.
bool LevelCatalog::unlocked(const CatalogLevel& level, int difficulty, const ProgressStore* store) const {
  if (level.number <= 1) return true;
  for (size_t i = 1; i < levels_.size(); ++i)
    if (levels_[i].scene == level.scene)
      return store && store->level(levels_[i - 1].mode, levels_[i - 1].scene, difficulty).won;
  return false;
}

const LevelCatalog& LevelCatalog::current() {
  static LevelCatalog catalog;
  static std::string folder;
  static bool read = false;
  const std::string& dir = engine().settings.contentDir;
  // The folder is remembered after a failed load too, so the warning is logged once and not at
  // every call. `read` covers a first call with an empty folder name, which would equal the
  // initial `folder`.
  if (!read || folder != dir) {
    std::string error;
    if (!catalog.load(dir, error)) engine().log.warning(error);
    folder = dir;
    read = true;
  }
  return catalog;
}

}  // namespace kestrane
