// The examples of the content format page load: a designer who copies one gets content that
// passes `check`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "app/kestrane_in_process.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// The ```json blocks of the page, in page order.
std::vector<std::string> jsonBlocks(const std::string& page) {
  std::vector<std::string> blocks;
  const std::regex block("```json\\n([\\s\\S]*?)```");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), block); it != std::sregex_iterator(); ++it)
    blocks.push_back((*it)[1]);
  return blocks;
}

TEST(DocsExamples, TheProjectAndSceneExamplesPassCheck) {
  const std::string page = readFile(std::string(KESTRANE_TEST_SCENES) + "/../../docs/content-format.md");
  ASSERT_FALSE(page.empty());
  std::string project, scene;
  for (const std::string& b : jsonBlocks(page)) {
    auto j = nlohmann::json::parse(b, nullptr, false);
    if (j.is_discarded() || !j.is_object()) continue;  // fragments such as the services block
    if (j.contains("firstScene")) project = b;
    else if (j.contains("objects") && !j.contains("frame")) scene = b;  // a dump has "frame"
  }
  ASSERT_FALSE(project.empty()) << "no project.json example found";
  ASSERT_FALSE(scene.empty()) << "no scene example found";
  TempContent c;
  c.write("project.json", project);
  c.write("scenes/Level1.json", scene);
  c.write("scenes/Menu.json", R"({"format": 1, "objects": []})");
  CommandResult r = kestraneCommand({"check", "--content", c.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  // An empty project.json is fine next to a Menu scene, as the page says.
  TempContent menuOnly;
  menuOnly.write("project.json", "{}");
  menuOnly.write("scenes/Menu.json", R"({"format": 1, "objects": []})");
  r = kestraneCommand({"check", "--content", menuOnly.dir()});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace kestrane::test
