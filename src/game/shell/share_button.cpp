/*
 * Runs a share as a routine: wait for the end of the frame, read the screen, encode it, write the
 * file, then open the share sheet. A failure to encode or write ends the routine with a notice
 * before the sheet is opened. Once the sheet answers, its callback logs the result and raises a
 * notice for the player.
 */
#include "game/shell/share_button.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "game/shell/service_constants.h"
#include "game/shell/shell_notice.h"
#include "platform/engine/engine.h"
#include "platform/render/screenshot.h"
#include "platform/services/share_sheet.h"

namespace kestrane {

KESTRANE_DESCRIBE(ShareButton, Component) {
  return b.doc("Captures the screen into a PNG and hands it with shareMessage and the game's link to the share sheet.").base(Component::Type())
      .field("shareMessage", &ShareButton::shareMessage)
      .method("ClickShareButton", &ShareButton::ClickShareButton)
      .build();
}

void ShareButton::ClickShareButton() { engine().startRoutine(this, TakeScreenshotAndShare()); }

namespace {
// If the file cannot be opened the stream is already in a failed state, so the write does nothing
// and the result is false. An existing file is replaced.
bool writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}
}  // namespace

Routine ShareButton::TakeScreenshotAndShare() {
  // The pixels are read only after this wait, so that the picture holds the finished frame.
  co_await EndOfFrame{};
  const int width = engine().settings.screenWidth, height = engine().settings.screenHeight;
  auto image = std::make_unique<ScreenImage>(width, height);
  image->ReadPixels(0, 0, width, height, 0, 0);
  // The name is fixed, so each share overwrites the picture of the one before.
  const std::string path = (std::filesystem::path(temporaryCachePath()) / kFileName).string();
  const std::vector<uint8_t> png = image->EncodeToPNG();
  // An empty encoding counts as a failure and leaves any earlier file untouched.
  const bool written = !png.empty() && writeAll(path, png);
  // Frees the pixels before the sheet opens; only the encoded bytes are needed from here on.
  image.reset();
  if (!written) {
    engine().log.warning("Could not write the screenshot to " + path);
    ShellNotice::show("share_failed", "Could not share: the picture could not be saved.");
    co_return;
  }
  NativeShare()
      .AddFile(path)
      .SetSubject(kSubject)
      .SetText(shareMessage)
      .SetUrl(shell::shareLink())
      .SetCallback([](ShareResult result, const std::string& app) {
        // The callback captures nothing from the component, so it can run after the button is
        // gone.
        engine().log.info(std::string("Share result: ") + shareResultName(result) + ", selected app: " + app);
        switch (result) {
          case ShareResult::Shared:
            ShellNotice::show("share_done", "Shared. Thank you!");
            break;
          case ShareResult::NotShared:
            ShellNotice::show("share_cancelled", "Sharing cancelled.");
            break;
          default:
            ShellNotice::show("share_unknown", "The share sheet closed.");
        }
      })
      .Share();
}

}  // namespace kestrane
