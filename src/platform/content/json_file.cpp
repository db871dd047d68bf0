#include "platform/content/json_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/content/json_path.h"
#include "platform/engine/outside_file.h"

namespace kestrane {

namespace {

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
std::string parseReason(const std::string& what) {
  size_t at = what.find("column ");
  if (at != std::string::npos) {
    size_t colon = what.find(": ", at);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  size_t bracket = what.find("] ");
  return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

// The parser itself keeps no stack of its own calls, but everything that walks a document
// afterwards does (copies, the scene reader): the nesting is bounded before parsing starts, by
// one linear pass that skips strings.
void checkNesting(const std::string& text, const std::string& file) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (inString) {
      if (ch == '\\') ++i;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxJsonNesting)
        throw ContentError(file + ": " + lineAndColumn(text, i + 1) + ": expected at most " +
                           std::to_string(kMaxJsonNesting) + " levels of arrays and objects inside each other");
    } else if ((ch == ']' || ch == '}') && depth > 0) {
      --depth;
    }
  }
}

// Builds the document from the parser's events. Doing it here rather than in the library's own
// builder lets a repeated key be reported at its path (the library would keep the last value
// silently) and every parse failure, a number past double range included, at its line and column.
class DocumentBuilder {
 public:
  DocumentBuilder(const std::string& text, const std::string& file) : text_(text), file_(file) {}

  json take() { return std::move(root_); }

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(json::number_integer_t v) { return put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return put(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
  bool string(json::string_t& v) { return put(std::move(v)); }
  bool binary(json::binary_t& v) { return put(json::binary(std::move(v))); }
  bool start_object(size_t) { return open(json::object()); }
  bool start_array(size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    Frame& f = frames_.back();
    if (f.value->contains(k))
      throw ContentError(file_ + ": " + containerPath() + ": expected each key once in an object (\"" + k +
                         "\" is written twice)");
    f.key = std::move(k);
    return true;
  }
  bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    std::string where = file_ + ": " + lineAndColumn(text_, position) + ": expected ";
    if (e.id == 406) {
      // Reported where the number starts; the parser is past it by then.
      size_t start = position >= token.size() ? position - token.size() + 1 : position;
      throw ContentError(file_ + ": " + lineAndColumn(text_, start) + ": expected a number within double range (" +
                         token + " is not)");
    }
    throw ContentError(where + "valid JSON (" + parseReason(e.what()) + ")");
  }

 private:
  struct Frame {
    json* value;
    std::string key;  // objects: the key whose value comes next
  };

  json* place(json&& v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = frames_.back();
    if (f.value->is_array()) {
      f.value->push_back(std::move(v));
      return &f.value->back();
    }
    json& slot = (*f.value)[f.key];
    slot = std::move(v);
    return &slot;
  }
  bool put(json&& v) {
    place(std::move(v));
    return true;
  }
  bool open(json&& container) {
    frames_.push_back({place(std::move(container)), {}});
    return true;
  }
  bool close() {
    frames_.pop_back();
    return true;
  }
  // The path of the innermost container: every outer container's current step.
  std::string containerPath() const {
    JsonPath p;
    for (size_t i = 0; i + 1 < frames_.size(); ++i) {
      if (frames_[i].value->is_array()) p.push(frames_[i].value->size() - 1);
      else p.push(frames_[i].key);
    }
    return p.str();
  }

  const std::string& text_;
  const std::string& file_;
  json root_;
  std::vector<Frame> frames_;
};

}  // namespace

json parseJsonText(const std::string& text, const std::string& file) {
  checkNesting(text, file);
  DocumentBuilder builder(text, file);
  json::sax_parse(text, &builder);
  return builder.take();
}

json readJsonFile(const std::string& file) {
  OutsideFile f = readOutsideFile(file, kMaxJsonFileBytes);
  if (f.status == OutsideFile::Status::TooLarge)
    throw ContentError(file + ": expected a file of at most " + byteLimitText(kMaxJsonFileBytes) + " (it has " +
                       std::to_string(f.size) + " bytes)");
  if (!f.ok()) throw ContentError(file + ": expected a readable file (" + f.why + ")");
  return parseJsonText(f.bytes, file);
}

}  // namespace kestrane
