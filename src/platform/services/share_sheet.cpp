#include "platform/services/share_sheet.h"

#include <cstdlib>
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/services/service_loop.h"
#include "platform/services/service_settings.h"

namespace kestrane {

namespace {
ShareSheet replacement;

// Names are case-sensitive, so "shared" gives Unknown.
ShareResult resultNamed(const std::string& s) {
  if (s == "Shared") return ShareResult::Shared;
  if (s == "NotShared") return ShareResult::NotShared;
  return ShareResult::Unknown;
}

void standIn(const NativeShare& request) {
  std::string files;
  for (const std::string& f : request.files()) files += (files.empty() ? "" : ", ") + f;
  engine().log.info("Share sheet: " + files + " | " + request.subject() + " | " + request.text() + " | " +
                    request.url());
  const ShareResult result = resultNamed(serviceString("share", "result", "Shared"));
  const std::string app = result == ShareResult::Shared ? serviceString("share", "app", "com.example.mail") : "";
  // Result, application and callback are copied into the task, since the request may be gone when
  // it runs. The application is empty unless the result is Shared.
  serviceLoop().after(serviceNumber("share", "delaySeconds", 0), [cb = request.callback(), result, app] {
    if (cb) cb(result, app);
  });
}
}  // namespace

const char* shareResultName(ShareResult r) {
  switch (r) {
    case ShareResult::Shared: return "Shared";
    case ShareResult::NotShared: return "NotShared";
    case ShareResult::Unknown: break;
  }
  return "Unknown";
}

void setShareSheet(ShareSheet sheet) { replacement = std::move(sheet); }

void NativeShare::Share() {
  if (replacement) replacement(*this);
  else standIn(*this);
}

std::string temporaryCachePath() {
  std::filesystem::path dir;
  // A variable that is set but empty counts as unset.
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) dir = std::filesystem::path(x) / "kestrane";
  else dir = std::filesystem::temp_directory_path() / "kestrane";
  std::error_code ec;
  // The error code keeps a failed creation from throwing; the path is returned either way, so the
  // folder may still be missing.
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

}  // namespace kestrane
