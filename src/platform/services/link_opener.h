#pragma once
// Opening links. "system" hands the URL to the desktop's opener as one argument of an argument
// vector (no shell ever reads it); "record" writes "Open link: " and the URL to the log instead.
// `links.open` chooses; without it the play window opens links and headless runs record them.
#include <string>

namespace kestrane {

// Installs the opener that `Application::OpenURL` uses, for the settings of the current run.
void installLinkOpener(bool interactive);

// Starts `program url` without waiting for it; false when it could not be started.
bool spawnOpener(const std::string& program, const std::string& url);

}  // namespace kestrane
