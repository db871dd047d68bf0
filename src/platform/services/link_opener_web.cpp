// The browser's form of opening links: a new tab by window.open, with no opener for the new
// page. Only http, https and mailto links are opened, so that no link is ever run as script
// (a "javascript:" link) or reaches the page's own data.
#include <emscripten.h>

#include "platform/engine/engine.h"
#include "platform/services/link_opener.h"
#include "platform/services/service_settings.h"

EM_JS(int, kestrane_open_link, (const char* url), {
  var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  return w === null ? 0 : 1;
});

namespace kestrane {

namespace {
bool openable(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (url.rfind(scheme, 0) == 0) return true;
  return false;
}
}  // namespace

// There are no programs to start in a browser: the link goes to a new tab instead.
bool spawnOpener(const std::string&, const std::string& url) {
  if (!openable(url)) return false;
  kestrane_open_link(url.c_str());
  return true;
}

void installLinkOpener(bool interactive) {
  const std::string mode = serviceString("links", "open", interactive ? "system" : "record");
  engine().application.openUrl = [mode](const std::string& url) {
    if (mode == "system") {
      if (!spawnOpener("", url)) engine().log.warning("Not opened: only http, https and mailto links open");
      return;
    }
    engine().log.info("Open link: " + url);
  };
}

}  // namespace kestrane
