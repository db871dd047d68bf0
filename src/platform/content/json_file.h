#pragma once
// Reads one content file as JSON. A file that cannot be read, is not valid JSON or repeats a key
// in an object is bad content: ContentError naming the file and where.
#include <string>

#include "platform/engine/describe.h"

namespace kestrane {

json readJsonFile(const std::string& file);
// The same rules for text already in memory; `file` names it in messages.
json parseJsonText(const std::string& text, const std::string& file);

}  // namespace kestrane
