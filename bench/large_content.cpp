// Content at the edges of size and depth, read and checked as `kestrane check` does: a flat
// scene of 50,000 objects with colliders, the same number of objects in one chain as deep as the
// reader takes with wide levels below (both read whole, then refused for holding more colliders
// than a scene may), and 10,000 levels of children (refused). Time should grow
// with the size of the file, never with its square; each case is timed over several rounds,
// rounds of the cases alternating, and reported as the median with its range.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

constexpr int kRounds = 5;

std::string object(int i, const std::string& children = "") {
  std::string o = R"({"name": "O)" + std::to_string(i) + R"(", "transform": {"position": [1, 2, 0]},
    "components": [{"type": "CircleCollider2D", "radius": 0.5}])";
  if (!children.empty()) o += R"(, "children": [)" + children + "]";
  return o + "}";
}

std::string flatScene(int n) {
  std::string objects;
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
  for (int i = 0; i < n; ++i) objects.append(i ? "," : "").append(object(i));
  return R"({"objects": [)" + objects + "]}";
}

// A chain of `depth` objects whose deepest one has `wide` children.
std::string deepScene(int depth, int wide) {
  std::string leaves;
  for (int i = 0; i < wide; ++i) leaves.append(i ? "," : "").append(object(depth + i));
  std::string inner = object(depth - 1, leaves);
  for (int d = depth - 2; d >= 0; --d) inner = object(d, inner);
  return R"({"objects": [)" + inner + "]}";
}

std::string nestedChildren(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name": "N", "children": [)";
    close += "]}";
  }
  return R"({"objects": [)" + open + R"({"name": "Leaf"})" + close + "]}";
}

struct Case {
  std::string name;
  std::string text;
  std::string dir;
  int status = -1;
  std::vector<double> ms;
};

}  // namespace

int main() {
  std::vector<Case> cases = {
      {"flat scene of 50,000 objects", flatScene(50000), "", -1, {}},
      {"chain of 120 objects over 49,880 siblings", deepScene(120, 49880), "", -1, {}},
      {"10,000 levels of children (refused)", nestedChildren(10000), "", -1, {}},
  };
  for (Case& c : cases) {
    c.dir = (std::filesystem::temp_directory_path() / "kestrane-bench-large-XXXXXX").string();
    if (!mkdtemp(c.dir.data())) return 1;
    std::filesystem::create_directories(c.dir + "/scenes");
    std::ofstream(c.dir + "/project.json") << R"({"firstScene": "Main"})";
    std::ofstream(c.dir + "/scenes/Main.json") << c.text;
  }
  for (int round = 0; round < kRounds; ++round)
    for (Case& c : cases) {
      std::ostringstream out, err;
      auto t0 = std::chrono::steady_clock::now();
      c.status = kestrane::runCommand({"check", "--content", c.dir}, out, err);
      c.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  for (Case& c : cases) {
    std::sort(c.ms.begin(), c.ms.end());
    std::printf("%-45s %6.2f MB  status %d  median %8.1f ms  (range %.1f to %.1f)\n", c.name.c_str(),
                static_cast<double>(c.text.size()) / 1e6, c.status, c.ms[c.ms.size() / 2], c.ms.front(), c.ms.back());
    std::filesystem::remove_all(c.dir);
  }
  return 0;
}
