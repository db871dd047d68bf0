#pragma once
// Captures the screen at the end of the frame into "shared img.png" in the temporary cache
// folder and hands it, with a subject, `shareMessage` and the game's link, to the share sheet.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace kestrane {

class ShareButton : public Component {
  KESTRANE_TYPE(ShareButton)
 public:
  std::string shareMessage;

  void ClickShareButton();

  static constexpr const char* kFileName = "shared img.png";
  static constexpr const char* kSubject = "Kestrane";

 private:
  Routine TakeScreenshotAndShare();
};

}  // namespace kestrane
