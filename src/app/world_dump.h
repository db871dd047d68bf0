#pragma once
// The end state of a run as JSON: frame, time, scene, every live object with its transform and
// the described fields of its components, the global variables and the log. The same run gives
// the same text, byte for byte.
#include <nlohmann/json.hpp>
#include <string>

namespace kestrane {

nlohmann::ordered_json dumpWorld();
// The dump as the file holds it.
std::string worldDumpText();
// Throws std::runtime_error when the file cannot be written.
void writeWorldDump(const std::string& file);

}  // namespace kestrane
