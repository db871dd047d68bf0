// Scenes build off to the side, a share per frame, and go in whole or not at all.
#include <gtest/gtest.h>

#include "app/register_all.h"
#include "game/shell/progress_scene_loader.h"
#include "platform/content/content_folder.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

// Runs content folder scenes through staged builds and scene loads, checking what the engine shows
// before, during and after. One test finishes and commits a build by hand; the others build
// through LoadScene, LoadSceneAsync or validate. A test that loads a scene writes its files, makes
// a ContentFolder over them and hands the engine a pointer to it as the scene source. Tear-down
// clears that pointer before the base class cleans up, because the folder was a local of the test
// body and is already gone.
class StagedBuild : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerAllTypes();
  }
  void TearDown() override {
    engine().scenes.setSource(nullptr);
    EngineTest::TearDown();
  }
};

// A scene of `n` objects with one Text each.
std::string wideScene(int n) {
  std::string objects;
  for (int i = 0; i < n; ++i)
    objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
               R"(", "components": [{"type": "Text", "text": "t"}]})";
  return R"({"objects": [)" + objects + "]}";
}

TEST_F(StagedBuild, NothingIsLiveOrAwakeUntilCommitted) {
  ContentFolder folder(scenePath("basic"));
  std::unique_ptr<SceneBuild> build = folder.startBuild("Boot");
  build->buildAll();
  ASSERT_FALSE(build->objects().empty());
  EXPECT_TRUE(engine().objects().empty());
  for (GameObject* o : build->objects()) EXPECT_TRUE(o->staged());
  GameObject* loader = build->objects().front();
  EXPECT_FALSE(loader->dontDestroyOnLoad);  // Awake has not run
  // Committing is what runs Awake: the loader's flag, false after buildAll, turns true here
  // without any frame being stepped.
  engine().commitStaged();
  EXPECT_TRUE(loader->dontDestroyOnLoad);
  EXPECT_EQ(engine().objects().size(), build->objects().size());
}

TEST_F(StagedBuild, AsyncLoadProgressMovesOverSeveralFrames) {
  TempContent c;
  c.write("project.json", R"({"firstScene": "Old"})");
  c.write("scenes/Old.json", R"({"objects": [{"name": "Old"}]})");
  c.write("scenes/Wide.json", wideScene(30));
  ContentFolder folder(c.dir());
  // The budget is shared by all three kinds of work: 90 pieces at 20 a frame is 4.5, so the fifth
  // frame finishes the load.
  folder.setBuildBudget(20);  // 30 objects + 30 components + 30 field loads: five frames
  engine().scenes.setSource(&folder);
  ASSERT_TRUE(engine().scenes.LoadScene("Old"));
  auto op = engine().scenes.LoadSceneAsync("Wide");
  std::vector<float> progress;
  // The cap of 20 frames turns a load that never ends into a failed assertion below instead of a
  // hang.
  for (int i = 0; i < 20 && !op->isDone; ++i) {
    engine().step();
    progress.push_back(op->progress);
    if (!op->isDone) {
      EXPECT_TRUE(engine().find("Old")) << "the old scene stays until the new one is built";
      EXPECT_FALSE(engine().find("O0"));
    }
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_GE(progress.size(), 4u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress[1], progress[0]);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_FALSE(engine().find("Old"));
  EXPECT_TRUE(engine().find("O29"));
  EXPECT_EQ(engine().scenes.activeScene(), "Wide");
}

TEST_F(StagedBuild, BadContentLeavesNothingBehind) {
  TempContent c;
  // Every object and component is made before the last component's bad field is read.
  c.scene("Main", R"({"objects": [{"name": "A", "components": [{"type": "Text"}]},
                                   {"name": "B", "components": [{"type": "Text", "fontSize": "big"}]}]})");
  ContentFolder folder(c.dir());
  EXPECT_THROW(folder.validate("Main"), ContentError);
  EXPECT_TRUE(engine().objects().empty());
  // Had the failed build left objects staged, this commit would bring them into the live list and
  // the next check would see them.
  engine().commitStaged();  // nothing of the failed build is still waiting
  EXPECT_TRUE(engine().objects().empty());
}

TEST_F(StagedBuild, BadSceneMetWhileRunningIsLoggedNotThrown) {
  TempContent c;
  c.write("project.json", R"({"firstScene": "Good"})");
  c.write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
  c.write("scenes/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  ContentFolder folder(c.dir());
  engine().scenes.setSource(&folder);
  ASSERT_TRUE(engine().scenes.LoadScene("Good"));
  auto op = engine().scenes.LoadSceneAsync("Bad");
  // The bad type is met inside the step, so that is the call that must not throw. The operation
  // still ends as done, which lets a waiter go on, and the log carries the file's path and the
  // place within it.
  EXPECT_NO_THROW(engine().step());
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(engine().log.contains("Scene 'Bad' couldn't be loaded: " + c.path("scenes/Bad.json") +
                                    ": objects[0].components[0].type: expected a component type"));
  EXPECT_FALSE(engine().find("X"));
}

TEST_F(StagedBuild, RunningSceneLoadUsesTheDocumentThatWasChecked) {
  TempContent c;
  c.scene("Main", R"({"objects": [{"name": "First"}]})");
  ContentFolder folder(c.dir());
  folder.validate("Main");
  // The file turns bad after it was checked. Reading it again during the load would meet the
  // unknown type "Nope" and "First" would never appear.
  c.write("scenes/Main.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  engine().scenes.setSource(&folder);
  ASSERT_TRUE(engine().scenes.LoadScene("Main"));
  EXPECT_TRUE(engine().find("First"));
}

}  // namespace
}  // namespace kestrane::test
