#pragma once
// Messages that quote content (a key, a name, a path) are told one per line: a line break or
// other control character typed into the quoted text is shown escaped, as JSON writes it, so
// that it can neither split a message nor pass for the start of another.
#include <string>

namespace kestrane {

std::string oneLine(const std::string& text);

}  // namespace kestrane
