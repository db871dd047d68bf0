// The examples of the content format page load: a designer who copies one gets content that
// passes `check`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>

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

// Every folder under docs/examples is content that a page walks through: it passes check with no
// warning, and the walk-through's own snippets are taken from it.
TEST(DocsExamples, ExampleFoldersPassCheckWithoutWarnings) {
  const std::filesystem::path examples = std::filesystem::path(KESTRANE_TEST_SCENES) / "../../docs/examples";
  int folders = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (!entry.is_directory()) continue;
    ++folders;
    CommandResult r = kestraneCommand({"check", "--content", entry.path().string()});
    EXPECT_EQ(r.status, 0) << entry.path() << ": " << r.err;
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
  }
  EXPECT_GT(folders, 0);
}

// Every example of the pages is a part of a folder under docs/examples, which the test above
// checks: the whole of an example that is one JSON value, or each line of a fragment. A dump is
// what a run writes, not content, and is left out.
TEST(DocsExamples, EveryExampleOfThePagesIsPartOfAnExampleFolder) {
  namespace fs = std::filesystem;
  const fs::path docs = fs::path(KESTRANE_TEST_SCENES) / "../../docs";
  auto squeezed = [](std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char ch) { return std::isspace(ch); }), s.end());
    return s;
  };
  std::string files;
  for (const auto& entry : fs::recursive_directory_iterator(docs / "examples"))
    if (entry.path().extension() == ".json") files += squeezed(readFile(entry.path().string()));
  int examples = 0;
  for (const char* page : {"content-format.md", "first-level.md"}) {
    for (const std::string& b : jsonBlocks(readFile((docs / page).string()))) {
      SCOPED_TRACE(std::string(page) + ":\n" + b);
      auto j = nlohmann::json::parse(b, nullptr, false);
      if (j.is_object() && j.contains("frame")) continue;
      ++examples;
      if (!j.is_discarded()) {
        EXPECT_NE(files.find(squeezed(b)), std::string::npos);
        continue;
      }
      std::istringstream lines(b);
      for (std::string line; std::getline(lines, line);)
        if (!squeezed(line).empty()) {
          EXPECT_NE(files.find(squeezed(line)), std::string::npos) << line;
        }
    }
  }
  EXPECT_GE(examples, 10);
}

TEST(DocsExamples, TheFirstLevelCountsPassesAndItsButtonResetsIt) {
  const std::string content = std::string(KESTRANE_TEST_SCENES) + "/../../docs/examples/first-level";
  TempContent out;
  out.write("click.jsonl", "{\"frame\": 300, \"pointer\": [270, 70], \"press\": 0}\n{\"frame\": 302, \"release\": 0}\n");
  auto counterText = [&](const std::vector<std::string>& extra) {
    std::vector<std::string> args{"run", "--content", content, "--dump", out.path("end.json")};
    args.insert(args.end(), extra.begin(), extra.end());
    CommandResult r = kestraneCommand(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto dump = nlohmann::json::parse(readFile(out.path("end.json")));
    for (const auto& o : dump["objects"])
      if (o["path"] == "UI/Counter") return o["components"][0]["text"].get<std::string>();
    return std::string("no counter");
  };
  EXPECT_EQ(counterText({"--frames", "300"}), "Passes: 4");
  EXPECT_EQ(counterText({"--frames", "320", "--input", out.path("click.jsonl")}), "Passes: 0");
}

}  // namespace
}  // namespace kestrane::test
