#pragma once
// The play window: the engine runs frame by frame at the target frame rate, each frame shown
// as it is drawn; the pointer feeds the engine's input and clicks the user interface.
#include <cstdint>
#include <functional>
#include <string>

namespace kestrane {

class InputState;

struct PlayOptions {
  int maxFrames = -1;      // stop after this many frames; -1 runs until closed or quit
  std::string screenshot;  // when set, what the window showed last is written there as PNG
  std::string title = "Kestrane";
  // Called between frames, before the window's events are fed to the input (hot reload).
  std::function<void()> betweenFrames;
  // When set, the pointer and typing of the window do not reach the input: this feeds it, once
  // before each frame, given the number of the frame about to run (a scripted run).
  std::function<void(int64_t frame, InputState& input)> script;
  // A key pressed in the window, by its name ("F2"), after the frame's events.
  std::function<void(const std::string& key)> onKey;
  // Asked before each frame: false holds the game (paused), while the window goes on showing
  // its last picture and hearing its events. Held frames do not count towards maxFrames.
  std::function<bool()> runFrame;
};

// Runs the loaded scene in a window until the window is closed, the content quits or
// `maxFrames` have run. False (with the reason in `error`) when no window could be opened or
// the screenshot could not be written. `stopped` says why it ended: "window closed", "quit" or
// "frames".
// In the browser the call returns at once and the page runs the frames afterwards, one per
// animation frame; `stopped` is left alone and playWindowRunsOn() is true until they end.
bool runPlayWindow(const PlayOptions& options, std::string& error, std::string* stopped = nullptr);

// Whether a window's frames go on after runPlayWindow returned (the browser's page): what its
// caller set up for the game must then stay as it is. Never natively.
bool playWindowRunsOn();

}  // namespace kestrane
