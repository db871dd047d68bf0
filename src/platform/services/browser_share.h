#pragma once
// The browser build's share sheet (browser_share_web.cpp): the Web Share API with the files as
// PNG files where the browser has it, a download of the first file otherwise.
namespace kestrane {

// Puts the browser's sheet in the stand-in's place (see setShareSheet).
void installBrowserShare();

}  // namespace kestrane
