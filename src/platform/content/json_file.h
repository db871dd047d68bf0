#pragma once
// Reads one content file as JSON. A file that cannot be read, is too large, is not valid JSON,
// nests deeper than kMaxJsonNesting, holds a number past double range or repeats a key in an
// object is bad content: ContentError naming the file and where.
#include <cstddef>
#include <string>

#include "platform/engine/describe.h"

namespace kestrane {

// Arrays and objects inside each other; a scene's objects nest two levels per generation, so
// this leaves room for well over a hundred generations of children.
constexpr size_t kMaxJsonNesting = 256;
constexpr size_t kMaxJsonFileBytes = 64u << 20;

json readJsonFile(const std::string& file);
// The same rules for text already in memory; `file` names it in messages.
json parseJsonText(const std::string& text, const std::string& file);

}  // namespace kestrane
