/*
 * Reads a packaged text whole into memory, keeping a name that has no file apart from a file that
 * exists but cannot be used.
 */
#include "platform/services/text_resources.h"

#include "platform/engine/engine.h"
#include "platform/engine/outside_file.h"

namespace kestrane {

bool loadTextResource(const std::string& path, std::string& bytes, std::string* error) {
  // A path that climbs out of the resources folder names no resource.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return false;
  // With no content folder set, "menu/help" is read from ./resources/menu/help.txt.
  const std::string& dir = engine().settings.contentDir;
  const std::string file = (dir.empty() ? std::string(".") : dir) + "/resources/" + path + ".txt";
  OutsideFile f = readOutsideFile(file, kMaxTextResourceBytes);
  if (f.status == OutsideFile::Status::Missing) return false;
  if (!f.ok()) {
    if (error)
      *error = f.status == OutsideFile::Status::TooLarge
                   ? file + ": expected a file of at most " + byteLimitText(kMaxTextResourceBytes) + " (it has " +
                         std::to_string(f.size) + " bytes)"
                   : file + ": " + f.why;
    return false;
  }
  // Reached only on success, so a failed call leaves the caller's bytes as they were.
  bytes = std::move(f.bytes);
  return true;
}

}  // namespace kestrane
