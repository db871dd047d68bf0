#pragma once
// The reference of every type content can place, made from the types' own descriptions: what
// `kestrane types` prints and docs/reference.md holds.
#include <nlohmann/json.hpp>
#include <string>

namespace kestrane {

// [{"name", "category" ("component" or "action"), "origin" ("runtime" or "game"), "summary",
//   "runs" (actions only), "base", "fields": [{"name", "kind", "default", "readOnly", "written",
//   "ignored", "doc", "enum"}], "operations": [{"signature", "doc"}]}]
nlohmann::ordered_json typeReferenceJson();
std::string typeReferenceMarkdown();

}  // namespace kestrane
