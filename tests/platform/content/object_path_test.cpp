// Object paths in fields: names from the scene root joined by '/', exactly one match.
#include <gtest/gtest.h>

#include "app/register_all.h"
#include "platform/content/content_folder.h"
#include "platform/engine/ui.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// Each load writes the same scene to a temporary folder with only the button's target path
// changed, so a result depends on that path alone.
class ObjectPaths : public EngineTest {
 protected:
  // The scene names its component types as text, so they are registered before a test loads it.
  void SetUp() override {
    EngineTest::SetUp();
    registerAllTypes();
  }
  // Builds a scene whose button calls Click on the object at `path`; returns the error, or ""
  // with `resolved` set to the object's path.
  std::string load(const std::string& path, std::string* resolved = nullptr) {
    TempContent c;
    // dump() quotes and escapes the path, so an empty one is still valid JSON and reaches the path
    // check. The doubled Twin and Kid give ambiguous names at the root and below a parent.
    c.scene("Main", R"({"objects": [
        {"name": "Button", "components": [{"type": "Button",
          "onClick": [{"object": )" + json(path).dump() + R"(, "component": "Button", "method": "Click"}]}]},
        {"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]}]},
        {"name": "Twin"}, {"name": "Twin"},
        {"name": "Pair", "children": [{"name": "Kid"}, {"name": "Kid"}]},
        {"name": "Space Name"}]})");
    ContentFolder folder(c.dir());
    std::unique_ptr<SceneBuild> build = folder.startBuild("Main");
    try {
      build->buildAll();
    } catch (const ContentError& e) {
      std::string m = e.what();
      // The button is the first object in the scene, hence objects[0]. The location is checked
      // here once and cut off, which leaves the cases to spell out only what follows "expected ".
      std::string prefix = c.path("scenes/Main.json") + ": objects[0].components[0].onClick[0].object: expected ";
      EXPECT_EQ(m.rfind(prefix, 0), 0u) << m;
      return m.substr(prefix.size());
    }
    auto* button = build->objects().front()->GetComponent<Button>();
    // The path is read back from the object the call refers to, and copied out before the staged
    // objects are discarded.
    if (resolved) *resolved = button->onClick.calls.at(0).object.get()->path();
    engine().discardStaged();
    return "";
  }
};

TEST_F(ObjectPaths, ResolveToTheOneObjectNamed) {
  // "Button" is the object that holds the field, so a path may lead back to its own object; "Space
  // Name" shows that a space is an ordinary character in a name.
  for (std::string path : {"A", "A/B/C", "Space Name", "Button"}) {
    std::string resolved;
    EXPECT_EQ(load(path, &resolved), "") << path;
    EXPECT_EQ(resolved, path);
  }
}

// The expected text leaves out the closing object note, which the loop adds to each case.
struct BadPath {
  std::string path;
  std::string expected;
};

// A failed search lists the children of the last object that matched: "A/X" gets as far as A and
// lists B, while "/A" fails on its empty first name and lists the root. "a/b/c" fails at the root
// as well, because case counts.
TEST_F(ObjectPaths, NoMatchMoreThanOneOrABadShapeIsAnError) {
  const BadPath cases[] = {
      {"Twin", "a path that names one object (\"Twin\" names 2 objects: give them different names)"},
      {"Pair/Kid", "a path that names one object (\"Pair/Kid\" names 2 objects: give them different names)"},
      {"", "an object path (names from the scene root joined by '/'), not an empty string"},
      {"A/X", "the path of an object in this scene (no object \"A/X\"; children of \"A\": B)"},
      {"A/B/C/D", "the path of an object in this scene (no object \"A/B/C/D\"; \"A/B/C\" has no children)"},
      {"Nobody", "the path of an object in this scene (no object \"Nobody\"; objects at the scene root: Button, A, "
                 "Twin, Twin, Pair, Space Name)"},
      {"/A", "the path of an object in this scene (no object \"/A\"; objects at the scene root: Button, A, Twin, "
             "Twin, Pair, Space Name, and a path has no leading, trailing or doubled '/')"},
      {"A/B/", "the path of an object in this scene (no object \"A/B/\"; children of \"A/B\": C, and a path has no "
               "leading, trailing or doubled '/')"},
      {"A//B", "the path of an object in this scene (no object \"A//B\"; children of \"A\": B, and a path has no "
               "leading, trailing or doubled '/')"},
      {"a/b/c", "the path of an object in this scene (no object \"a/b/c\"; objects at the scene root: Button, A, "
                "Twin, Twin, Pair, Space Name)"},
  };
  // Each message ends with the object whose field holds the path.
  for (const BadPath& c : cases) EXPECT_EQ(load(c.path), c.expected + " (object \"Button\")") << "path \"" << c.path << "\"";
}

}  // namespace
}  // namespace kestrane::test
