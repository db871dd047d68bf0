#pragma once
// A warning for beam levels that load but cannot light up: an object with a 2D collider that
// carries the tag a reflected beam tells, without the _2D_Active_Object that would hear it. The
// beam counts such an object as touched and tells nothing.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scene_lint.h"

namespace kestrane {

std::vector<LintWarning> lintBeamTargets(const nlohmann::json& scene, const std::string& file);

}  // namespace kestrane
