#include "platform/content/json_file.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/content/json_path.h"

namespace kestrane {

namespace {

// Follows the parser through the document so that a repeated key can be reported at its path:
// the library itself would keep the last value silently and lose the first.
class KeyTracker {
 public:
  explicit KeyTracker(const std::string& file) : file_(file) {}

  void event(json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start: frames_.push_back({false, 0, {}, {}}); break;
      case json::parse_event_t::array_start: frames_.push_back({true, 0, {}, {}}); break;
      case json::parse_event_t::key: {
        Frame& f = frames_.back();
        f.key = parsed.get<std::string>();
        if (!f.keys.insert(f.key).second)
          throw ContentError(file_ + ": " + containerPath() + ": expected each key once in an object (\"" + f.key +
                             "\" is written twice)");
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        frames_.pop_back();
        valueDone();
        break;
      case json::parse_event_t::value: valueDone(); break;
    }
  }

 private:
  struct Frame {
    bool array;
    size_t index;
    std::string key;
    std::set<std::string> keys;
  };
  void valueDone() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }
  // The path of the innermost container: every outer container's current step.
  std::string containerPath() const {
    JsonPath p;
    for (size_t i = 0; i + 1 < frames_.size(); ++i) {
      if (frames_[i].array) p.push(frames_[i].index);
      else p.push(frames_[i].key);
    }
    return p.str();
  }
  const std::string& file_;
  std::vector<Frame> frames_;
};

std::string lineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's reason without its own prefix and position.
std::string parseReason(const json::parse_error& e) {
  std::string what = e.what();
  size_t at = what.find("column ");
  if (at != std::string::npos) {
    size_t colon = what.find(": ", at);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  size_t bracket = what.find("] ");
  return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

}  // namespace

json parseJsonText(const std::string& text, const std::string& file) {
  KeyTracker tracker(file);
  try {
    return json::parse(
        text, [&tracker](int, json::parse_event_t ev, json& parsed) {
          tracker.event(ev, parsed);
          return true;
        });
  } catch (const json::parse_error& e) {
    throw ContentError(file + ": " + lineAndColumn(text, e.byte) + ": expected valid JSON (" + parseReason(e) + ")");
  }
}

json readJsonFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file + ": expected a readable file (it cannot be opened)");
  std::ostringstream text;
  text << in.rdbuf();
  return parseJsonText(text.str(), file);
}

}  // namespace kestrane
