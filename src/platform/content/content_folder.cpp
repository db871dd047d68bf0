/*
 * Opens a content folder, reading its project and scene list up front, and makes scene builds from
 * it. beginBuild(), validate() and check() all go through startBuild(), which gives each build the
 * cached document, the project's settings and one shared store of sprite checks. beginBuild()
 * hands the build over to be run, while validate() and check() run it to its end and discard what
 * a successful one staged.
 */
#include "platform/content/content_folder.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/json_file.h"
#include "platform/engine/closest_name.h"

namespace fs = std::filesystem;

namespace kestrane {

// Every scenes/<Name>.json is a scene: one that cannot be read (a folder, a link that leads
// nowhere or in a circle) is bad content now, not a scene that is silently missing later.
static std::vector<std::string> listScenes(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::path scenes = fs::path(dir) / "scenes";
  // A project without a scenes folder gives an empty list here; the constructor then reports the
  // missing first scene.
  if (!fs::is_directory(scenes, ec)) return names;
  fs::directory_iterator it(scenes, ec);
  if (ec) throw ContentError(scenes.string() + ": expected a readable folder (" + ec.message() + ")");
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".json") continue;
    std::error_code kind;
    if (!fs::is_regular_file(p, kind)) {
      std::string why = fs::is_directory(p, kind)                    ? "it is a folder"
                        : fs::is_symlink(fs::symlink_status(p, kind)) ? "it is a link that leads nowhere or in a circle"
                                                                      : "it is not a plain file";
      throw ContentError(p.string() + ": expected a readable scene file (" + why + ")");
    }
    names.push_back(p.stem().string());
  }
  // A failed increment ends the loop just as the last entry does. Only ec tells them apart, and
  // without this test a half-read folder would pass for the full list.
  if (ec) throw ContentError(scenes.string() + ": expected a readable folder (" + ec.message() + ")");
  // hasScene() searches by halves and depends on this order.
  std::sort(names.begin(), names.end());
  return names;
}

static Project openProject(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw ContentError(dir + ": expected a content folder (no such folder)");
  return loadProject(dir);
}

// The project and the names are read through dir_, so dir_ must stay declared before both in the
// class.
ContentFolder::ContentFolder(std::string dir) : dir_(std::move(dir)), project_(openProject(dir_)), names_(listScenes(dir_)) {
  if (!hasScene(project_.settings.firstScene)) {
    std::string known;
    for (const std::string& n : names_) known += (known.empty() ? "" : ", ") + n;
    throw ContentError(project_.file + ": firstScene: expected the name of a scene in scenes/ (no file scenes/" +
                       project_.settings.firstScene + ".json; scenes: " + (known.empty() ? "none" : known) + ")" +
                       didYouMean(project_.settings.firstScene, names_));
  }
}

bool ContentFolder::hasScene(const std::string& name) const {
  return std::binary_search(names_.begin(), names_.end(), name);
}

// Each scene file is parsed once and shared by its builds, so later edits on disk are not seen. If
// reading throws, nothing is stored and the next call reads again.
std::shared_ptr<const json> ContentFolder::document(const std::string& name) {
  auto it = documents_.find(name);
  if (it != documents_.end()) return it->second;
  auto doc = std::make_shared<const json>(readJsonFile(sceneFile(name)));
  documents_[name] = doc;
  return doc;
}

std::unique_ptr<SceneBuild> ContentFolder::startBuild(const std::string& name) {
  auto build = std::make_unique<SceneBuild>(document(name), sceneFile(name), name, project_.settings, dir_, budget_);
  // The build keeps this folder's address in both callbacks and a pointer to spriteChecks_, so the
  // folder must outlive it and stay where it is.
  build->setSceneCheck([this](const std::string& scene) { return hasScene(scene); });
  build->setSceneNames([this] { return names_; });
  build->shareSpriteChecks(&spriteChecks_);
  return build;
}

std::unique_ptr<SceneBuildJob> ContentFolder::beginBuild(const std::string& name) {
  try {
    return startBuild(name);
  } catch (const ContentError& e) {
    // Bad content becomes a failed job carrying the message, so the caller meets it as a job and
    // not as an exception.
    return SceneBuild::failed(name, e.what());
  }
}

void ContentFolder::validate(const std::string& name) {
  std::unique_ptr<SceneBuild> build = startBuild(name);
  build->keepNoResources();
  build->buildAll();
  engine().discardStaged();
}

// An empty result means the scene builds. Only then is *warnings written, replacing what it held;
// a null pointer turns the gathering off.
std::vector<std::string> ContentFolder::check(const std::string& name, std::vector<std::string>* warnings) {
  std::unique_ptr<SceneBuild> build;
  try {
    build = startBuild(name);
  } catch (const ContentError& e) {
    return {e.what()};  // the file itself cannot be read
  }
  build->gatherErrors();
  build->keepNoResources();
  if (warnings) build->keepWarnings();
  try {
    build->buildAll();
  } catch (const ContentError&) {
    // The exception only signals that the build failed; the messages themselves were gathered by
    // the build.
    return build->errors();
  }
  if (warnings) *warnings = build->warnings();
  engine().discardStaged();
  return {};
}

// Goes in name order and stops at the first scene that throws.
void ContentFolder::validateAll() {
  for (const std::string& name : names_) validate(name);
}

}  // namespace kestrane
