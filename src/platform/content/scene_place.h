#pragma once
// Where in a scene a JSON path points, in the names the designer gave: the object (its path from
// the scene root), the machine, the state and the action. Messages about content carry it next
// to the JSON path, so that "objects[3].components[1]" reads as the object and machine it is.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/json_path.h"

namespace kestrane {

struct ScenePlace {
  std::string object;   // "Level/Ball"; empty above the objects
  std::string machine;  // the Fsm's name; empty outside a machine
  std::string state;
  std::string action;   // the action's type
  // ` (object "Level/Ball", machine "Motion", state "Moving", action SetVelocity2dkkk)`, or empty.
  std::string suffix() const;
};

// Walks `path` down `scene` as far as the document goes; a step the document lacks ends the walk.
ScenePlace scenePlace(const nlohmann::json& scene, const JsonPath& path);

}  // namespace kestrane
