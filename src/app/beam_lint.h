#pragma once
// Warnings for beam levels that load but cannot light up: an object with a 2D collider that
// carries the tag a reflected beam tells, without the _2D_Active_Object that would hear it (the
// beam counts such an object as touched and tells nothing), or on a layer that neither of the
// beam's masks holds (the beam's rays never meet it).
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scene_lint.h"

namespace kestrane {

std::vector<LintWarning> lintBeamTargets(const nlohmann::json& scene, const std::string& file,
                                         const std::map<std::string, int>& layers);

}  // namespace kestrane
