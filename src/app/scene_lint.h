#pragma once
// Warnings for content that loads but makes a dead level: a tag no object can carry, a
// transition on an event nothing sends, a state nothing leads to, a scene without "format".
// `kestrane check` prints them after the errors; they never stop a run.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kestrane {

struct LintWarning {
  std::string file;
  std::string path;  // JSON path, as load errors write it
  std::string text;
  std::string place;  // the object, machine and state the path is in (ScenePlace::suffix)
  std::string str() const { return file + ": " + path + ": " + text + place; }
};

std::vector<LintWarning> lintScene(const nlohmann::json& scene, const std::string& file,
                                   const std::vector<std::string>& tags);

}  // namespace kestrane
