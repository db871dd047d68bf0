#pragma once
// project.json: first scene, tags, layers, globals, time, physics, screen and service settings.
#include <string>

#include "platform/engine/engine.h"

namespace kestrane {

struct Project {
  std::string file;  // the project.json read
  ProjectSettings settings;
  json globals = json::object();
};

// Reads and checks <contentDir>/project.json; bad content throws ContentError. Reading it also
// sets the global variables, as apply() does.
Project loadProject(const std::string& contentDir);
// Puts the settings into the engine and (re)creates the global variables.
void applyProject(const Project& project);

}  // namespace kestrane
