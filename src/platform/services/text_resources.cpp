#include "platform/services/text_resources.h"

#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"

namespace kestrane {

bool loadTextResource(const std::string& path, std::string& bytes) {
  // A path that climbs out of the resources folder names no resource.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return false;
  const std::string& dir = engine().settings.contentDir;
  std::ifstream in((dir.empty() ? std::string(".") : dir) + "/resources/" + path + ".txt", std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

}  // namespace kestrane
