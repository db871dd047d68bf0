/*
 * Prepares the one shared engine for a command and lends it a content folder. Construction resets
 * the engine, reads the folder and applies its project; startEngine does the reset again and then
 * makes the folder the scene source, which the destructor withdraws.
 */
#include "app/content_session.h"

#include "app/commands.h"
#include "platform/engine/closest_name.h"
#include "platform/engine/engine.h"

namespace kestrane {

// Passes dir through so that the reset can run inside the initializer list, before folder_ is
// read.
static const std::string& freshEngine(const std::string& dir) {
  engine().reset();
  return dir;
}

ContentSession::ContentSession(const std::string& dir) : folder_(freshEngine(dir)) {
  applyProject(folder_.project());
}

ContentSession::~ContentSession() {
  // A hot reload may have put another folder in place since; that one is left alone.
  if (engine().scenes.source() == &folder_) engine().scenes.setSource(nullptr);
}

void ContentSession::requireScene(const std::string& name) const {
  if (folder_.hasScene(name)) return;
  std::string known;
  for (const std::string& n : folder_.sceneNames()) known += (known.empty() ? "" : ", ") + n;
  throw UsageError("no scene \"" + name + "\" in " + folder_.dir() + "/scenes (scenes: " +
                   (known.empty() ? "none" : known) + ")" + didYouMean(name, folder_.sceneNames()));
}

std::string ContentSession::sceneOrFirst(const std::string& scene) const {
  std::string name = scene.empty() ? folder_.project().settings.firstScene : scene;
  requireScene(name);
  return name;
}

void ContentSession::startEngine() {
  engine().reset();
  applyProject(folder_.project());
  engine().scenes.setSource(&folder_);
}

}  // namespace kestrane
