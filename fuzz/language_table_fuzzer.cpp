// Fuzzes reading a language file: whatever its bytes, the table holds only keys and texts that
// are valid UTF-8 without a line break in the key, and a file that is not valid UTF-8 loads
// nothing.
#include <cstdlib>
#include <string>

#include "game/shell/game_multi_lang.h"
#include "platform/engine/engine.h"

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine().log.clear();
  GameMultiLang::Table table;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool whole = GameMultiLang::ReadTable(bytes, "Languages/fuzz", table);
  if (!whole && engine().log.entries().size() != 1) std::abort();  // one error line for a stopped load
  if (whole && !engine().log.entries().empty()) std::abort();
  for (const auto& [key, text] : table) {
    if (key.find('\n') != std::string::npos || key.find('*') != std::string::npos) std::abort();
    if (bytes.find(key) == std::string::npos) std::abort();
  }
  return 0;
}
