// Loading a scene behind the progress bar: percentages, first-poll completion, survival.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/shell/application_set.h"
#include "game/shell/progress_scene_loader.h"
#include "platform/engine/camera.h"
#include "platform/engine/ui.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// A scene of `size` objects, built one object per frame.
class FakeSource : public SceneSource {
 public:
  int size = 4;
  bool hasScene(const std::string& n) const override { return n == "Level1"; }
  std::unique_ptr<SceneBuildJob> beginBuild(const std::string&) override {
    struct Job : SceneBuildJob {
      int total, made = 0;
      explicit Job(int t) : total(t) {}
      float advance() override {
        if (made < total) {
          engine().beginStaging();
          test::object("Level object " + std::to_string(made++));
          engine().endStaging();
        }
        return static_cast<float>(made) / static_cast<float>(total);
      }
      bool built() const override { return made >= total; }
    };
    return std::make_unique<Job>(size);
  }
};

class LoaderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    engine().scenes.setSource(&source);
    engine().beginStaging();
    GameObject* root = test::object("Loader");
    GameObject* ui = test::object("Canvas", root);
    ui->AddComponent<Canvas>();
    ui->SetActive(false);
    slider = test::object("Bar", ui)->AddComponent<Slider>();
    label = test::object("Label", ui)->AddComponent<Text>();
    loader = root->AddComponent<ProgressSceneLoader>();
    loader->slider = slider;
    loader->progressText = label;
    loader->sceneName = "Level1";
    test::object("Old menu object");
    engine().endStaging();
  }
  FakeSource source;
  ProgressSceneLoader* loader;
  Slider* slider;
  Text* label;
};

TEST(ProgressText, TruncatesThePercentage) {
  engine().reset();
  GameObject* o = engine().createObject("L");
  auto* loader = o->AddComponent<ProgressSceneLoader>();
  auto* text = o->AddComponent<Text>();
  auto* bar = o->AddComponent<Slider>();
  loader->progressText = text;
  loader->slider = bar;
  struct Case {
    float progress;
    const char* shown;
  } cases[] = {{0, "0%"}, {0.45f, "45%"}, {0.999f, "99%"}, {1, "100%"}};
  for (const Case& c : cases) {
    loader->UpdateProgressUI(c.progress);
    EXPECT_EQ(text->text, c.shown);
    EXPECT_FLOAT_EQ(bar->value, c.progress);
  }
}

TEST_F(LoaderTest, FindsItsCanvasAndSurvivesTheLoad) {
  engine().commitStaged();
  EXPECT_EQ(loader->canvas.get(), slider->gameObject().parent()->GetComponent<Canvas>());  // found though inactive
  EXPECT_TRUE(loader->gameObject().dontDestroyOnLoad);
}

TEST_F(LoaderTest, ShowsZeroBeforeTheFirstPollThenProgressesOverFrames) {
  engine().commitStaged();
  label->text = "stale";
  frames(1);  // Start: 0%, canvas shown, routine runs its first poll
  EXPECT_TRUE(loader->canvas->gameObject().activeInHierarchy());
  EXPECT_EQ(label->text, "0%");
  EXPECT_TRUE(loader->loading());
  std::vector<std::string> shown;
  for (int i = 0; i < 10 && loader->loading(); ++i) {
    frames(1);
    shown.push_back(label->text);
  }
  ASSERT_FALSE(loader->loading());
  // The bar moves over several frames, and the last run shows 100% before hiding.
  EXPECT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.back(), "100%");
  EXPECT_FLOAT_EQ(slider->value, 1);
  EXPECT_FALSE(loader->canvas->gameObject().activeInHierarchy());
  EXPECT_EQ(engine().scenes.activeScene(), "Level1");
  // The old scene is gone, the loader stays, and it does not load again.
  EXPECT_EQ(engine().find("Old menu object"), nullptr);
  EXPECT_NE(engine().find("Level object 0"), nullptr);
  EXPECT_NE(engine().find("Loader"), nullptr);
  frames(5);
  EXPECT_EQ(engine().routineCount(), 0u);
  EXPECT_EQ(engine().find("Level object 4"), nullptr);
}

// A load that reports done at the very first poll: the interface is updated once and the canvas
// hidden in that same run, and the routine never waits for a frame.
TEST_F(LoaderTest, LoadDoneAtTheFirstPollEndsInThatRun) {
  engine().commitStaged();
  loader->canvas->gameObject().SetActive(true);
  auto done = std::make_shared<SceneLoadOperation>();
  done->isDone = true;
  done->progress = 1;
  label->text = "stale";
  engine().startRoutine(loader, loader->WatchLoad(done));
  EXPECT_EQ(engine().routineCount(), 0u);
  EXPECT_EQ(label->text, "100%");
  EXPECT_FLOAT_EQ(slider->value, 1);
  EXPECT_FALSE(loader->canvas->gameObject().activeSelf());
  EXPECT_FALSE(loader->loading());
}

// A load that cannot start (no scene named, or none of that name) hides the canvas and ends the
// routine instead of showing 0% for ever.
TEST_F(LoaderTest, ALoadThatCannotStartHidesTheCanvas) {
  for (const char* name : {"", "Nowhere"}) {
    SCOPED_TRACE(name);
    loader->sceneName = name;
    engine().commitStaged();
    frames(3);
    EXPECT_FALSE(loader->loading());
    EXPECT_FALSE(loader->canvas->gameObject().activeInHierarchy());
    EXPECT_EQ(engine().routineCount(), 0u);
    EXPECT_TRUE(engine().log.contains("couldn't be loaded"));
    TearDown();
    SetUp();
  }
}

// Each load of a menu that holds a loader brings a new loader; a finished one goes with the next
// load, so that however often the menu is shown, two loaders at most are alive.
TEST(ProgressSceneLoaderRepeats, FinishedLoadersDoNotPileUp) {
  struct MenuSource : SceneSource {
    bool hasScene(const std::string& n) const override { return n == "Menu"; }
    std::unique_ptr<SceneBuildJob> beginBuild(const std::string&) override {
      struct Job : SceneBuildJob {
        bool made = false;
        float advance() override {
          engine().beginStaging();
          GameObject* root = test::object("Loader");
          test::object("Canvas", root)->AddComponent<Canvas>();
          root->AddComponent<ProgressSceneLoader>()->sceneName = "Menu";
          engine().endStaging();
          made = true;
          return 1;
        }
        bool built() const override { return made; }
      };
      return std::make_unique<Job>();
    }
  } menus;
  engine().reset();
  engine().scenes.setSource(&menus);
  engine().beginStaging();
  GameObject* first = test::object("Loader");
  test::object("Canvas", first)->AddComponent<Canvas>();
  first->AddComponent<ProgressSceneLoader>()->sceneName = "Menu";
  engine().endStaging();
  engine().commitStaged();
  size_t most = 0;
  for (int frame = 0; frame < 40; ++frame) {
    engine().step();
    size_t loaders = 0;
    for (GameObject* o : engine().objects())
      if (o->alive() && o->GetComponent<ProgressSceneLoader>()) ++loaders;
    most = std::max(most, loaders);
  }
  EXPECT_GE(engine().time.frameCount, 40);
  EXPECT_LE(most, 2u);
  engine().reset();
  engine().scenes.setSource(nullptr);
}

// A loader on a child object goes with its root when the load ends: a warning says so.
TEST_F(LoaderTest, ALoaderOnAChildObjectIsNamedInAWarning) {
  engine().beginStaging();
  GameObject* menu = test::object("Menu");
  test::object("Nested", menu)->AddComponent<ProgressSceneLoader>()->sceneName = "Level1";
  engine().endStaging();
  engine().commitStaged();
  EXPECT_TRUE(engine().log.contains("ProgressSceneLoader on Menu/Nested: only an object at the scene's root survives"));
  EXPECT_FALSE(engine().log.contains("ProgressSceneLoader on Loader"));
}

TEST(ApplicationSetTest, CapsTheFrameRateAndSetsTheSortModeTwice) {
  engine().reset();
  engine().beginStaging();
  Camera* first = engine().createObject("Camera")->AddComponent<Camera>();
  auto* set = engine().createObject("Setup")->AddComponent<ApplicationSet>();
  set->transparencySortMode = TransparencySortMode::CustomAxis;
  engine().endStaging();
  engine().commitStaged();
  EXPECT_EQ(engine().application.targetFrameRate, 30);
  EXPECT_EQ(first->transparencySortMode, TransparencySortMode::CustomAxis);
  // A new main camera between creation and the first frame gets the mode too.
  GameObject* other = engine().createObject("Other");
  other->tag = "MainCamera";
  Camera* second = other->AddComponent<Camera>();
  engine().step();
  EXPECT_EQ(second->transparencySortMode, TransparencySortMode::CustomAxis);
  EXPECT_FLOAT_EQ(engine().time.deltaTime, 1.0f / 30.0f);
}

}  // namespace
}  // namespace kestrane
