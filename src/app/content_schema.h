#pragma once
// JSON Schemas (draft 2020-12) of scene files and project.json, made from the types' own
// descriptions, so that an editor completes and checks type, field and enumeration names.
#include <nlohmann/json.hpp>

namespace kestrane {

nlohmann::ordered_json sceneSchema();
nlohmann::ordered_json projectSchema();

}  // namespace kestrane
