#pragma once
// What the fuzzing targets share: a content folder of their own, rewritten for every input, and
// the one rule every input must keep. Whatever the input, the command ends with status 0 (it
// ran, with its summary) or status 2 with messages that each name a file, one a line (`check`
// tells every error of a scene, a run its first); anything else, a crash, a sanitizer report or
// a hang the fuzzer times out, is a fault.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace kestrane::fuzz {

class FuzzContent {
 public:
  FuzzContent(const FuzzContent&) = delete;
  FuzzContent& operator=(const FuzzContent&) = delete;
  FuzzContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    std::filesystem::create_directories(dir_ + "/scenes");
  }
  ~FuzzContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }
  void write(const std::string& relative, const uint8_t* data, size_t size) const {
    std::ofstream(dir_ + "/" + relative, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  void write(const std::string& relative, const std::string& text) const {
    write(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }

 private:
  std::string dir_;
};

// The project the scene fuzzers load their scene with: the shipped tags, layers and globals.
inline const char* kFuzzProject = R"({"firstScene": "Main", "tags": ["Wall", "Ball", "Zone"],
  "layers": {"Obstacle": 8}, "physics2d": {"gravity": [0, -5]},
  "globals": {"score": {"int": 0}, "push": {"vector3": [0, 0, 0]}, "label": {"string": ""}}})";

// A small, valid level the project fuzzer plays: a ball falling onto a floor.
inline const char* kSmallScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographic": true}]},
  {"name": "Ball", "tag": "Player", "transform": {"position": [0, 2, 0]},
   "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.25}]},
  {"name": "Floor", "transform": {"position": [0, -1, 0]},
   "components": [{"type": "BoxCollider2D", "size": [6, 0.5]}]}]})";

inline void runAndCheck(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = runCommand(args, out, err);
  std::string message = err.str();
  bool messages = !message.empty() && message.back() == '\n';
  for (size_t at = 0; messages && at < message.size();) {
    size_t end = message.find('\n', at);
    messages = message.substr(at, end - at).find(".json") != std::string::npos;
    at = end + 1;
  }
  if (status == 0 || (status == 2 && messages)) return;
  std::fprintf(stderr, "status %d, message:\n%s\noutput:\n%s\n", status, message.c_str(), out.str().c_str());
  std::abort();
}

}  // namespace kestrane::fuzz
