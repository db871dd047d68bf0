#pragma once
// A content folder in a fresh temporary directory, removed when the test ends: bad-content
// cases write their one or two files inline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kestrane::test {

class TempContent {
 public:
  TempContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-content-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& relative) const { return dir_ + "/" + relative; }
  // Writes a file under the folder, making its folders.
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = path(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // project.json plus one scene, the usual shape of a case.
  void scene(const std::string& name, const std::string& text, const std::string& project = "") const {
    write("project.json", project.empty() ? "{\"firstScene\": \"" + name + "\"}" : project);
    write("scenes/" + name + ".json", text);
  }

 private:
  std::string dir_;
};

inline std::string readFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace kestrane::test
