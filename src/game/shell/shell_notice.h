#pragma once
// A short line the shell shows the player over the game for a few seconds, telling what an
// action of theirs came to ("Feedback sent", "Sharing cancelled"), in the player's language.
// The play window draws the latest one; every notice is also written to the log, so a headless
// run keeps it too. It outlives the scene and the component that raised it.
#include <string>

namespace kestrane {

struct ShellNotice {
  static constexpr double kSeconds = 3.0;  // how long a notice stays up

  std::string text;
  double shownAt = 0;  // game time of the latest notice
  int count = 0;       // notices raised so far

  static ShellNotice& current();
  // Raises the text of `key` in the loaded language (`english` when it has none).
  static void show(const std::string& key, const std::string& english);
  // Whether the latest notice is still up at game time `now`.
  bool up(double now) const { return count > 0 && now >= shownAt && now < shownAt + kSeconds; }
};

}  // namespace kestrane
