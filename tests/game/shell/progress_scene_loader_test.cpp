// Loading a scene behind the progress bar: percentages, first-poll completion, survival.
#include <gtest/gtest.h>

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
