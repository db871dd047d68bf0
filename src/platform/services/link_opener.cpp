#include "platform/services/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/engine/engine.h"
#include "platform/services/service_settings.h"

extern char** environ;

namespace kestrane {

bool spawnOpener(const std::string& program, const std::string& url) {
  std::string p = program, u = url;
  char* argv[] = {p.data(), u.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, p.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // The opener ends on its own; a thread of its own reaps it so that no zombie is left.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

void installLinkOpener(bool interactive) {
  const std::string mode = serviceString("links", "open", interactive ? "system" : "record");
  const std::string program = serviceString("links", "opener", "xdg-open");
  engine().application.openUrl = [mode, program](const std::string& url) {
    if (mode == "system") {
      // The opener would read such a link as an option of its own, and not every opener knows
      // "--": no link begins with "-", so none is handed on.
      if (!url.empty() && url.front() == '-') {
        engine().log.warning("Not opening a link that begins with '-': " + url);
        return;
      }
      if (!spawnOpener(program, url)) engine().log.warning("Could not start " + program + " to open a link");
      return;
    }
    engine().log.info("Open link: " + url);
  };
}

}  // namespace kestrane
