// The small motion and display behaviours: spin, ping-pong, scrolling, pointer following,
// fading light and browsing children.
#include <gtest/gtest.h>

#include "game/effects/fade_light.h"
#include "game/effects/particle_manager.h"
#include "game/effects/rotate_object.h"
#include "game/effects/scrolling_uvs.h"
#include "game/effects/translate_object.h"
#include "game/effects/ui_follow_mouse.h"
#include "platform/engine/ui.h"
#include "platform/render/sprite_renderer.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Checks small per-frame behaviours by advancing the engine clock to chosen times and comparing
// the objects with closed-form values. Most of the motions depend on elapsed time, so runUntil
// only steps forward and the times in a test must rise. References and fields are set before the
// first frame, which is when the components pick up their starting state; a later change tests the
// running behaviour instead.
class SmallBehaviours : public test::EngineTest {
 protected:
  // Runs frames until the clock reaches t (to within one 60th of a second).
  void runUntil(double t) {
    while (engine().time.time + 1e-6 < t) frames(1);
  }
};

TEST_F(SmallBehaviours, TranslateObjectPingPongsAlongWorldX) {
  EXPECT_EQ(TranslateObject::PingPong(0, 14), 0);
  struct Case {
    double time;
    float x;
  } cases[] = {{3.5, 0}, {7, 7}, {10.5, 0}, {14, -7}};
  // The starting x of 100 plays no part: x is PingPong(2 * time, 14) - 7. At 3.5 s that is 7 - 7 =
  // 0, at 7 s it is 14 - 7 = 7, and at 14 s the input 28 has folded back to 0, giving -7. The y
  // and z values are kept.
  GameObject* o = test::object("Cloud", nullptr, {100, 2, 3});
  o->AddComponent<TranslateObject>();
  for (const Case& c : cases) {
    runUntil(c.time);
    const Vector3 p = o->transform().position();
    EXPECT_NEAR(p.x, c.x, 1e-3f) << "at " << c.time;
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);
  }
}

TEST_F(SmallBehaviours, RotateObjectSpinsEvenWhenContentTurnedItOff) {
  GameObject* o = test::object("Wheel");
  auto* spin = o->AddComponent<RotateObject>();
  // The start of the component turns this back on, so a value set before the first frame is lost.
  // The same assignment further down comes after the start and does stop the spin.
  spin->rotate = false;
  runUntil(1);
  EXPECT_TRUE(spin->rotate);
  // The wheel turns 7 degrees a second about y; the tolerance of 0.2 is a little under two frames
  // of turning.
  EXPECT_NEAR(o->transform().localRotation().eulerAngles().y, 7, 0.2f);
  spin->rotate = false;
  const Quaternion held = o->transform().localRotation();
  frames(10);
  EXPECT_EQ(o->transform().localRotation(), held);
}

TEST_F(SmallBehaviours, ScrollingUVsOffsetsTheMainTextureWithTime) {
  GameObject* o = test::object("Sky");
  auto* sprite = o->AddComponent<SpriteRenderer>();
  o->AddComponent<ScrollingUVs>();
  runUntil(4);
  const Vector2 offset = sprite->material.GetTextureOffset("_MainTex");
  // The offset grows by 0.5 a second, so 4 s gives 2. It is not wrapped into the range 0 to 1.
  EXPECT_NEAR(offset.x, 2, 1e-3f);
  EXPECT_EQ(offset.y, 0);
}

TEST_F(SmallBehaviours, MissingReferencesWarnOnceAndChangeNothing) {
  GameObject* o = test::object("Bare");
  o->AddComponent<ScrollingUVs>();
  o->AddComponent<FadeLight>();
  frames(5);
  int warnings = 0;
  for (const auto& e : engine().log.entries())
    if (e.level == LogLevel::Warning) ++warnings;
  // Five frames ran with two incomplete components, so a warning repeated each frame would give
  // ten.
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(engine().log.contains("Missing component: Renderer on: Bare"));
  EXPECT_TRUE(engine().log.contains("Missing component: Light on: Bare"));
}

TEST_F(SmallBehaviours, FadeLightFallsFromFourToZero) {
  GameObject* lamp = test::object("Lamp");
  auto* light = lamp->AddComponent<Light>();
  auto* fade = lamp->AddComponent<FadeLight>();
  fade->lightToDim = Ref<Light>(light);
  frames(1);
  // The intensity is 4 * (1 - time / 30): one frame in it is about 3.998, and at 15 s it is 2.
  EXPECT_NEAR(light->intensity, 4, 0.01f);
  runUntil(15);
  EXPECT_NEAR(light->intensity, 2, 0.01f);
  runUntil(30);
  EXPECT_NEAR(light->intensity, 0, 0.01f);
  runUntil(31);
  // Without a lower limit the same line would reach about -0.13 at 31 s.
  EXPECT_EQ(light->intensity, 0);
}

TEST_F(SmallBehaviours, FadeLightOfNoLengthIsDarkAtOnce) {
  GameObject* lamp = test::object("Lamp");
  auto* light = lamp->AddComponent<Light>();
  auto* fade = std::make_unique<FadeLight>().release();
  fade->maxTime = 0;  // as content sets it, before the component is created in the scene
  fade->lightToDim = Ref<Light>(light);
  // The lamp takes ownership here. Between release() and this call nothing owns the component, so
  // an early return in between would leak it.
  lamp->AddComponent(std::unique_ptr<Component>(fade));
  frames(1);
  EXPECT_EQ(light->intensity, 0);
}

TEST_F(SmallBehaviours, UiFollowMouseFollowsThePointerOrRestsAtTheScreenCentre) {
  engine().settings.screenWidth = 1080;
  engine().settings.screenHeight = 1920;
  GameObject* o = test::object("Cursor");
  auto* image = o->AddComponent<Text>();
  o->AddComponent<uiFollowMouse>();
  frames(1);
  EXPECT_EQ(o->transform().position(), (Vector3{540, 960, 0}));
  EXPECT_EQ(image->anchoredPosition, (Vector2{0, 0}));
  engine().input.movePointer({100, 200});
  frames(1);
  EXPECT_EQ(o->transform().position(), (Vector3{100, 200, 0}));
  // The anchored position is the pointer's offset from the screen centre: 100 - 540 = -440 and 200
  // - 960 = -760.
  EXPECT_EQ(image->anchoredPosition, (Vector2{-440, -760}));
}

// The label sits on an object of its own, because anything placed under the shelf would count as
// one more entry to browse. All three children start inactive, so an active one was switched on by
// the manager.
class ParticleManagerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    shelf = test::object("Shelf");
    for (const char* n : {"Sparks", "Smoke", "Stars"}) test::object(n, shelf)->SetActive(false);
    label = test::object("Label")->AddComponent<Text>();
    manager = shelf->AddComponent<ParticleManager>();
    manager->pText = Ref<Text>(label);
  }
  bool active(int k) const { return shelf->children()[static_cast<size_t>(k)]->activeSelf(); }
  GameObject* shelf;
  Text* label;
  ParticleManager* manager;
};

TEST_F(ParticleManagerTest, StepsForwardAndBackwardWithWrapAround) {
  frames(1);
  EXPECT_EQ(manager->pLength, 3);
  EXPECT_TRUE(active(0));
  EXPECT_EQ(label->text, "Sparks");
  const char* forward[] = {"Smoke", "Stars", "Sparks"};
  for (int k = 0; k < 3; ++k) {
    manager->GoForward();
    EXPECT_EQ(manager->pCurrent, (k + 1) % 3);
    EXPECT_EQ(label->text, forward[k]);
    // After a step just the current child may be active, so the previous one must have been
    // switched off.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(active(c), c == manager->pCurrent);
  }
  manager->GoBackward();
  // Stepping back from 0 wraps to the last index, 2, where a plain decrement would give -1.
  EXPECT_EQ(manager->pCurrent, 2);
  EXPECT_EQ(label->text, "Stars");
  EXPECT_FALSE(active(0));
  manager->GoBackward();
  EXPECT_EQ(manager->pCurrent, 1);
}

TEST_F(ParticleManagerTest, DisablesItsObjectToDisableBeforeTheFirstFrame) {
  GameObject* title = test::object("Title");
  manager->disableObject = true;
  manager->goToDisable = Ref<GameObject>(title);
  frames(1);
  EXPECT_FALSE(title->activeSelf());
}

TEST_F(ParticleManagerTest, WithoutChildrenItWarnsOnceAndStepsNowhere) {
  GameObject* empty = test::object("Empty");
  auto* none = empty->AddComponent<ParticleManager>();
  frames(1);
  // With a length of 0, wrapping by remainder would divide by zero, so both steps must leave the
  // index alone.
  none->GoForward();
  none->GoBackward();
  EXPECT_EQ(none->pCurrent, 0);
  EXPECT_TRUE(engine().log.contains("ParticleManager has no children to show on: Empty"));
}

}  // namespace
}  // namespace kestrane
