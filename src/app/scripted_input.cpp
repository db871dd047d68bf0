/*
 * Turns text with one JSON object a line into input events and plays them into an InputState frame
 * by frame. The bytes are loaded under a size limit, then parsed strictly: the first bad line ends
 * the read with a UsageError. Events without a scene are played once, through a cursor that only
 * moves forward, so the run's frames must not go back between calls. Events with a scene are
 * matched anew on each call, so they can repeat.
 */
#include "app/scripted_input.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/commands.h"
#include "platform/engine/input.h"
#include "platform/engine/one_line.h"
#include "platform/engine/outside_file.h"

namespace kestrane {

namespace {

using json = nlohmann::json;

[[noreturn]] void fail(const std::string& file, size_t line, const std::string& what) {
  throw UsageError(oneLine("--input " + file + ":" + std::to_string(line) + ": " + what));
}

int readButton(const json& v, const std::string& key, const std::string& file, size_t line) {
  // The type is tested first, as get would throw the library's own exception on a string. The
  // range is tested in 64 bits before the narrowing to int: 4294967296 is refused here and does
  // not become button 0.
  if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() >= InputState::kButtons)
    fail(file, line, "expected \"" + key + "\" to be a button number 0 (left), 1 (right) or 2 (middle)");
  return v.get<int>();
}

ScriptedInputEvent readLine(const json& j, const std::string& file, size_t line) {
  if (!j.is_object()) fail(file, line, "expected a JSON object");
  ScriptedInputEvent e;
  bool hasFrame = false;
  for (const auto& [key, v] : j.items()) {
    if (key == "frame") {
      if (!v.is_number_integer() || v.get<int64_t>() < 0) fail(file, line, "expected \"frame\" to be 0 or more");
      e.frame = v.get<int64_t>();
      hasFrame = true;
    } else if (key == "pointer") {
      // The array and size tests come first, so v[0] and v[1] exist when they are read.
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
          !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>()))
        fail(file, line, "expected \"pointer\" to be [x, y] in screen pixels");
      e.movesPointer = true;
      e.pointer = {v[0].get<float>(), v[1].get<float>()};
    } else if (key == "press") {
      e.press = readButton(v, key, file, line);
    } else if (key == "release") {
      e.release = readButton(v, key, file, line);
    } else if (key == "key") {
      if (v != "back") fail(file, line, "expected \"key\" to be \"back\"");
      e.back = true;
    } else if (key == "scene") {
      if (!v.is_string() || v.get<std::string>().empty()) fail(file, line, "expected \"scene\" to be a scene name");
      e.scene = v.get<std::string>();
    } else {
      fail(file, line, "unknown key \"" + key + "\" (expected frame, pointer, press, release, key, scene)");
    }
  }
  // The event's frame starts at 0, so a separate flag is needed to tell a missing frame from a
  // written 0.
  if (!hasFrame) fail(file, line, "expected a \"frame\"");
  return e;
}

}  // namespace

ScriptedInput ScriptedInput::read(const std::string& file) {
  OutsideFile f = readOutsideFile(file, kMaxInputFileBytes);
  if (f.status == OutsideFile::Status::TooLarge)
    throw UsageError("--input " + file + ": expected a file of at most " + byteLimitText(kMaxInputFileBytes) +
                     " (it has " + std::to_string(f.size) + " bytes or more)");
  if (!f.ok()) throw UsageError("--input: cannot read " + file + " (" + f.why + ")");
  return parse(f.bytes, file);
}

ScriptedInput ScriptedInput::parse(const std::string& text, const std::string& file) {
  ScriptedInput s;
  std::istringstream lines(text);
  std::string l;
  for (size_t n = 1; std::getline(lines, l); ++n) {
    // A carriage return counts as blank, so an empty line with Windows line ends is skipped too,
    // and '#' may be indented. Skipped lines still count in n, which keeps error messages on the
    // right line.
    const size_t start = l.find_first_not_of(" \t\r");
    if (start == std::string::npos || l[start] == '#') continue;
    // The last argument turns parse exceptions off: bad JSON gives a discarded value, which
    // becomes a UsageError with file and line.
    json j = json::parse(l, nullptr, false);
    if (j.is_discarded()) fail(file, n, "expected one JSON object on the line");
    ScriptedInputEvent e = readLine(j, file, n);
    (e.scene.empty() ? s.events_ : s.sceneEvents_).push_back(std::move(e));
  }
  auto byFrame = [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; };
  // A stable sort keeps events of the same frame in file order.
  std::stable_sort(s.events_.begin(), s.events_.end(), byFrame);
  std::stable_sort(s.sceneEvents_.begin(), s.sceneEvents_.end(), byFrame);
  return s;
}

namespace {
// The pointer moves before the buttons change, so a line with both "pointer" and "press" presses
// at the new place.
void applyEvent(const ScriptedInputEvent& e, InputState& in) {
  if (e.movesPointer) in.movePointer(e.pointer);
  if (e.press >= 0) in.setButton(e.press, true);
  if (e.release >= 0) in.setButton(e.release, false);
  if (e.back) in.pressBack();
}
}  // namespace

void ScriptedInput::apply(int64_t frame, InputState& in, const std::string& scene, int64_t sceneFirstFrame) {
  in.beginFrame();
  while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames already run
  // Stops at the first later event: with events at frames 30, 30 and 45, frame 30 plays two and
  // leaves next_ at 2.
  for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) applyEvent(events_[next_], in);
  // A scene's lines play again each time the scene starts (a level retried plays as before).
  const int64_t sceneFrame = frame - sceneFirstFrame + 1;
  // The whole list is searched because the scene's frame falls back to 1 on a restart. A scene
  // begun at frame 101 is in its frame 30 at run frame 130.
  for (const ScriptedInputEvent& e : sceneEvents_)
    if (e.frame == sceneFrame && e.scene == scene) applyEvent(e, in);
}

}  // namespace kestrane
