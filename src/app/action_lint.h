#pragma once
// Warnings for actions that load but silently do nothing, or not what they seem to: results
// stored nowhere, inputs the action never reads (always, or in the mode it is set to), a value
// read on entering a state before the action that writes it has run, and machines or variables
// of other machines named with a typo. Each names the file, the JSON path and the object,
// machine and state.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scene_lint.h"

namespace kestrane {

std::vector<LintWarning> lintActions(const nlohmann::json& scene, const std::string& file);

}  // namespace kestrane
