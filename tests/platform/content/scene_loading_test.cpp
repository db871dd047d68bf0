// A scene file becomes objects, hierarchy, transforms and components with their fields.
#include <gtest/gtest.h>

#include "app/register_all.h"
#include "game/shell/progress_scene_loader.h"
#include "platform/content/content_folder.h"
#include "platform/engine/camera.h"
#include "platform/engine/ui.h"
#include "platform/fsm/fsm.h"
#include "support/scene_builder.h"
#include "support/temp_content.h"

namespace kestrane::test {
namespace {

class SceneLoading : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerAllTypes();
  }
  void TearDown() override {
    // The scene manager uses the folder through a raw pointer, so it lets go before the fixture
    // destroys the folder.
    engine().scenes.setSource(nullptr);
    EngineTest::TearDown();
  }
  // Loads a scene of the basic test content through the scene manager.
  void load(const std::string& scene) {
    // The new folder is opened on the shared "basic" content, which the expected values in these
    // tests come from.
    folder = std::make_unique<ContentFolder>(scenePath("basic"));
    // Settings are applied before the scene loads, since the scene names layers that project.json
    // defines.
    applyProject(folder->project());
    engine().scenes.setSource(folder.get());
    ASSERT_TRUE(engine().scenes.LoadScene(scene));
  }
  std::unique_ptr<ContentFolder> folder;
};

// Compares each axis with a small tolerance, because turning by 90 degrees in floats does not give
// exact zeros.
void expectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(SceneLoading, ObjectsKeepHierarchyTagsLayersAndLocalTransforms) {
  load("Level");
  GameObject* walls = engine().find("Level/Walls");
  GameObject* left = engine().find("Level/Walls/Left");
  GameObject* right = engine().find("Level/Walls/Right");
  // Stops the test on a missing object, before the pointers are used below.
  ASSERT_TRUE(walls && left && right);
  ASSERT_EQ(walls->children().size(), 2u);
  EXPECT_EQ(walls->children()[0], left);  // child order is sibling order
  EXPECT_EQ(left->tag, "Wall");
  EXPECT_EQ(left->layer, 8);  // by name from project.json
  EXPECT_EQ(right->layer, 8);
  EXPECT_EQ(engine().find("Button")->tag, "Untagged");
  EXPECT_EQ(engine().find("Button")->layer, 0);
  // Positions are local to the parent: Walls at (1, 2) turned 90 degrees about z.
  expectNear(left->transform().localPosition(), {-3, 0, 0});
  // The quarter turn takes the local (-3, 0, 0) to (0, -3, 0); adding the parent's (1, 2, 0) gives
  // (1, -1, 0).
  expectNear(left->transform().position(), {1, -1, 0});
  expectNear(right->transform().position(), {1, 5, 0});
  // The local scale is as written for this object; the parent's turn does not enter into it.
  expectNear(right->transform().localScale(), {2, 1, 1});
  // The quaternion form: another quarter turn on top of the parent's.
  expectNear(right->transform().rotation() * Vector3{1, 0, 0}, {-1, 0, 0});
}

TEST_F(SceneLoading, EulerRotationTurnsAboutZThenXThenY) {
  TempContent c;
  // The three numbers are degrees about x, y and z, in that order in the file, whatever order they
  // are applied in. Each object turns about two axes, so another order would send the tested
  // vector elsewhere.
  c.scene("Main", R"({"objects": [{"name": "T", "transform": {"rotation": [90, 0, 90]}},
                                   {"name": "U", "transform": {"rotation": [0, 90, 90]}}]})");
  ContentFolder f(c.dir());
  engine().scenes.setSource(&f);
  ASSERT_TRUE(engine().scenes.LoadScene("Main"));
  // z first takes x to y; then x takes y to z.
  expectNear(engine().find("T")->transform().rotation() * Vector3{1, 0, 0}, {0, 0, 1});
  // z first takes x to y; y then leaves it.
  expectNear(engine().find("U")->transform().rotation() * Vector3{1, 0, 0}, {0, 1, 0});
  // The turn about z leaves the z axis where it is, and the turn about y then takes it to x.
  expectNear(engine().find("U")->transform().rotation() * Vector3{0, 0, 1}, {1, 0, 0});
}

TEST_F(SceneLoading, ComponentFieldsAndReferencesAcrossObjects) {
  load("Boot");
  GameObject* loaderObject = engine().find("Loader");
  ASSERT_TRUE(loaderObject);
  auto* loader = loaderObject->GetComponent<ProgressSceneLoader>();
  ASSERT_TRUE(loader);
  EXPECT_EQ(loader->sceneName, "Level");
  // References point at components of objects later in the file.
  EXPECT_EQ(loader->slider.get(), engine().find("Loader/Canvas/Bar")->GetComponent<Slider>());
  // Compares pointers: the reference must lead to the very component in the scene, not to one with
  // equal fields.
  EXPECT_EQ(loader->progressText.get(), engine().find("Loader/Canvas/Label")->GetComponent<Text>());
  auto* camera = engine().find("Main Camera")->GetComponent<Camera>();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->orthographicSize, 8);
  EXPECT_EQ(camera->transparencySortMode, TransparencySortMode::Orthographic);
  EXPECT_EQ(camera->farClipPlane, 1000);  // left out: the class's value
  // The canvas is switched off itself, while the bar below it is inactive because its parent is.
  EXPECT_FALSE(engine().find("Loader/Canvas")->activeSelf());
  EXPECT_FALSE(engine().find("Loader/Canvas/Bar")->activeInHierarchy());
  // Hooks ran once the scene was in: the loader marked its object to survive loads.
  EXPECT_TRUE(loaderObject->dontDestroyOnLoad);
}

TEST_F(SceneLoading, MachinesGetStatesTransitionsAndVariables) {
  load("Level");
  auto* fsm = engine().find("Ball")->GetComponent<Fsm>();
  ASSERT_TRUE(fsm);
  EXPECT_EQ(fsm->name, "Motion");
  // The count is asserted first, so that indexing the states below stays in range.
  ASSERT_EQ(fsm->states().size(), 2u);
  EXPECT_EQ(fsm->startState()->name, "Move");
  ASSERT_EQ(fsm->states()[0]->transitions.size(), 1u);
  // A transition names its target in the file, and after loading it points to that state.
  EXPECT_EQ(fsm->states()[0]->transitions[0].to->name, "Bounce");
  ASSERT_EQ(fsm->globalTransitions().size(), 1u);
  // The lookup takes the type as well as the name, so this also checks that "speed" is a float and
  // "hits" an int.
  EXPECT_TRUE(fsm->variables.find<float>("speed"));
  EXPECT_TRUE(fsm->variables.find<int>("hits"));
}

TEST_F(SceneLoading, ProjectSettingsGlobalsAndBuiltInNames) {
  // No scene is loaded here: the settings and the globals come from the project file alone.
  ContentFolder f(scenePath("basic"));
  applyProject(f.project());
  const ProjectSettings& s = engine().settings;
  EXPECT_EQ(s.firstScene, "Boot");
  EXPECT_FLOAT_EQ(s.fixedDeltaTime, 0.025f);
  EXPECT_FLOAT_EQ(s.maximumDeltaTime, 0.25f);
  EXPECT_EQ(s.gravity, (Vector2{0, -5}));
  EXPECT_FALSE(s.queriesHitTriggers);
  EXPECT_TRUE(s.queriesStartInColliders);
  EXPECT_EQ(s.screenWidth, 720);
  EXPECT_EQ(s.screenHeight, 1280);
  // Service settings are kept as nested JSON and read by key.
  EXPECT_EQ(s.services["links"]["open"], "record");
  EXPECT_EQ(s.layers.at("Obstacle"), 8);
  EXPECT_EQ(s.layers.at("UI"), 5);  // the engine's own layers and tags stay
  // A built-in tag and one from the project are both present, so the project's list adds to the
  // engine's own.
  EXPECT_NE(std::find(s.tags.begin(), s.tags.end(), "MainCamera"), s.tags.end());
  EXPECT_NE(std::find(s.tags.begin(), s.tags.end(), "Wall"), s.tags.end());
  // Asserted, because the next line reads through the pointer.
  ASSERT_TRUE(globalVariables().find<int>("score"));
  EXPECT_EQ(globalVariables().find<int>("score")->value, 3);
  EXPECT_EQ(globalVariables().find<std::string>("label")->value, "best");
}

TEST_F(SceneLoading, EmptyProjectGivesTheDefaults) {
  TempContent c;
  // With no firstScene given, the folder's only scene, Menu, is taken.
  c.write("project.json", "{}");
  c.write("scenes/Menu.json", "{}");
  ContentFolder f(c.dir());
  applyProject(f.project());
  // Comparing with a freshly made ProjectSettings, rather than with literals, keeps this test
  // right when a default changes.
  ProjectSettings defaults;
  EXPECT_EQ(engine().settings.firstScene, "Menu");
  EXPECT_EQ(engine().settings.fixedDeltaTime, defaults.fixedDeltaTime);
  EXPECT_EQ(engine().settings.tags, defaults.tags);
  EXPECT_EQ(engine().settings.sortingLayers, defaults.sortingLayers);
  EXPECT_TRUE(globalVariables().all().empty());
}

TEST_F(SceneLoading, SortingLayersKeepTheirOrderAndAlwaysHaveDefault) {
  TempContent c;
  c.write("scenes/Menu.json", "{}");
  c.write("project.json", R"({"sortingLayers": ["Back", "Default", "Front"]})");
  // Default is listed by the project, so it keeps its place in the middle.
  EXPECT_EQ(ContentFolder(c.dir()).project().settings.sortingLayers,
            (std::vector<std::string>{"Back", "Default", "Front"}));
  // The file is replaced and then read through a new folder object. Default is not listed this
  // time, so it is put in front of the others.
  c.write("project.json", R"({"sortingLayers": ["Back", "Front"]})");
  EXPECT_EQ(ContentFolder(c.dir()).project().settings.sortingLayers,
            (std::vector<std::string>{"Default", "Back", "Front"}));
}

}  // namespace
}  // namespace kestrane::test
