// Objects, handles, hooks and the frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

// Exercises the engine's frame loop, object lifetime, routines, transforms and random numbers.
// Recorder components append a line to this shared list from every hook, so a test can compare the
// exact order of calls with the one it wants. The list outlives each test, so the fixture empties
// it during set-up, and tests empty it again once the hooks of the first frame are of no more
// interest. Tests that don't use the fixture and need the engine reset it themselves.
std::vector<std::string> hooks;

class Recorder : public Component {
 public:
  std::string tag = "r";
  void Awake() override { hooks.push_back(tag + ":awake"); }
  void OnEnable() override { hooks.push_back(tag + ":enable"); }
  void Start() override { hooks.push_back(tag + ":start"); }
  void FixedUpdate() override { hooks.push_back(tag + ":fixed"); }
  void Update() override { hooks.push_back(tag + ":update"); }
  void LateUpdate() override { hooks.push_back(tag + ":late"); }
  void OnDisable() override { hooks.push_back(tag + ":disable"); }
  void OnDestroy() override { hooks.push_back(tag + ":destroy"); }
};

class Lifecycle : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    hooks.clear();
  }
};

TEST_F(Lifecycle, HooksRunInTheFrameOrder) {
  GameObject* o = test::object("A");
  o->AddComponent<Recorder>();
  // A frame lasts 1/60 s by default, so a step of the same length gives exactly one FixedUpdate in
  // the first frame. At 0.02 s a step, the first frame would be too short to hold one.
  engine().settings.fixedDeltaTime = 1.0f / 60;
  frames(1);
  std::vector<std::string> want{"r:awake", "r:enable", "r:start", "r:fixed", "r:update", "r:late"};
  EXPECT_EQ(hooks, want);
}

// The frame pass walks neighbours of one type together; across types the order still holds,
// and one switched off earlier in the same pass is passed by.
class Switcher : public Recorder {
 public:
  // The component to switch off during this one's Update; null leaves everything on.
  Component* off = nullptr;
  void Update() override {
    Recorder::Update();
    if (off) off->setEnabled(false);
  }
};

TEST_F(Lifecycle, AFramePassKeepsTheOrderAcrossTypesAndSkipsWhatWasSwitchedOffInIt) {
  GameObject* o = test::object("A");
  auto* a = o->AddComponent<Recorder>();
  auto* b = o->AddComponent<Switcher>();
  auto* c = o->AddComponent<Recorder>();
  auto* d = o->AddComponent<Recorder>();
  a->tag = "a", b->tag = "b", c->tag = "c", d->tag = "d";
  // The first frame uses up the awake, enable and start hooks, so the list compared below holds
  // one ordinary frame only.
  frames(1);
  hooks.clear();
  b->off = d;
  engine().settings.fixedDeltaTime = 1.0f;  // no physics step in the frame
  frames(1);
  // setEnabled runs OnDisable on the spot, so "d:disable" lands between the updates of b and c.
  // From then on d gets neither its Update nor its LateUpdate, though it was enabled when the pass
  // began.
  std::vector<std::string> want{"a:update", "b:update", "d:disable", "c:update", "a:late", "b:late", "c:late"};
  EXPECT_EQ(hooks, want);
}

// The passes pass by a component whose hook would be Component's empty one, and only those: a
// body inherited from a base between the type and Component, or declared private, still runs,
// in the order of the components, whether the component was added in code or made by its type.
class OnlyUpdate : public Component {
 public:
  std::string tag = "u";
  void Update() override { hooks.push_back(tag + ":update"); }
};
class InheritsUpdate : public OnlyUpdate {};
class PrivateLate : public Component {
  void LateUpdate() override { hooks.push_back("p:late"); }
};
class NoHooks : public Component {};

TEST_F(Lifecycle, PassesCallEveryHookWithABodyInOrderAndPassByTheEmptyOnes) {
  static_assert(Component::hookBodies<OnlyUpdate>() == Component::kUpdate);
  static_assert(Component::hookBodies<InheritsUpdate>() == Component::kUpdate);
  static_assert(Component::hookBodies<PrivateLate>() == Component::kLateUpdate);
  static_assert(Component::hookBodies<NoHooks>() == 0);
  static_assert(Component::hookBodies<Recorder>() == Component::kAllHooks);
  GameObject* o = test::object("A");
  o->AddComponent<OnlyUpdate>()->tag = "a";
  Component* none = o->AddComponent<NoHooks>();
  o->AddComponent<InheritsUpdate>()->tag = "b";
  o->AddComponent<PrivateLate>();
  o->AddComponent<Recorder>()->tag = "r";
  EXPECT_FALSE(none->wantsHook(Component::kUpdate));
  frames(1);
  hooks.clear();
  engine().settings.fixedDeltaTime = 1.0f;  // no physics step in the frame
  frames(1);
  std::vector<std::string> want{"a:update", "b:update", "r:update", "p:late", "r:late"};
  EXPECT_EQ(hooks, want);

  // What a type's create makes (a scene's components) knows its bodies the same way.
  struct Case {
    TypeInfo type;
    bool update, late;
  } cases[] = {
      {TypeBuilder<NoHooks>("NoHooks", TypeCategory::Component).build(), false, false},
      {TypeBuilder<InheritsUpdate>("InheritsUpdate", TypeCategory::Component).build(), true, false},
      {TypeBuilder<PrivateLate>("PrivateLate", TypeCategory::Component).build(), false, true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Describable> made = c.type.create();
    auto* comp = dynamic_cast<Component*>(made.get());
    ASSERT_NE(comp, nullptr) << c.type.name;
    EXPECT_EQ(comp->wantsHook(Component::kUpdate), c.update) << c.type.name;
    EXPECT_EQ(comp->wantsHook(Component::kLateUpdate), c.late) << c.type.name;
    EXPECT_FALSE(comp->wantsHook(Component::kFixedUpdate)) << c.type.name;
  }
}

TEST_F(Lifecycle, InactiveObjectsAwakeWhenFirstActivated) {
  GameObject* parent = test::object("P");
  // The parent is switched off before the child exists, so adding the Recorder can't wake it: the
  // child is active itself but not in the hierarchy.
  parent->SetActive(false);
  GameObject* child = test::object("C", parent);
  child->AddComponent<Recorder>();
  frames(1);
  EXPECT_TRUE(hooks.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  // Both hooks run inside SetActive, without a frame. Start is not among them, as it waits for the
  // frame loop.
  EXPECT_EQ(hooks, (std::vector<std::string>{"r:awake", "r:enable"}));
  parent->SetActive(false);
  EXPECT_EQ(hooks.back(), "r:disable");
}

TEST_F(Lifecycle, DestroyedObjectsAreAbsentAtOnceAndFreedAtFrameEnd) {
  GameObject* parent = test::object("P");
  GameObject* child = test::object("C", parent);
  Recorder* r = child->AddComponent<Recorder>();
  Ref<GameObject> refChild(child);
  Ref<Recorder> refComp(r);
  frames(1);
  hooks.clear();
  // Only the parent is destroyed, yet the child and its component go with it: their handles read
  // as empty before any memory is freed.
  engine().destroy(parent);
  EXPECT_FALSE(refChild);   // absent everywhere at once
  EXPECT_FALSE(refComp);
  EXPECT_EQ(child->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(hooks.empty());  // its last hooks wait for the end of the frame
  frames(1);
  EXPECT_EQ(hooks, (std::vector<std::string>{"r:disable", "r:destroy"}));
  EXPECT_EQ(engine().objects().size(), 0u);
  // A new object may reuse the slot; the old handle still resolves to nothing.
  GameObject* again = test::object("New");
  EXPECT_FALSE(refChild);
  EXPECT_EQ(Ref<GameObject>(again).get(), again);
}

TEST_F(Lifecycle, ARememberedReferenceResolvesAsAPlainOneWhateverIsFreedMeanwhile) {
  GameObject* keep = test::object("Keep");
  GameObject* other = test::object("Other");
  // One reference stays valid throughout while the other loses its object, so a remembered result
  // that isn't checked again would show up in the second.
  RememberedRef<GameObject> kept(keep), gone(other);
  frames(1);
  engine().destroy(other);
  EXPECT_EQ(kept.get(), keep);
  EXPECT_EQ(gone.get(), nullptr);  // absent at once
  frames(1);
  // Freed: what is made next may take its memory and its slot.
  GameObject* again = test::object("Again");
  EXPECT_EQ(gone.get(), nullptr);
  EXPECT_EQ(kept.get(), keep);
  EXPECT_EQ(RememberedRef<GameObject>(again).get(), again);
}

TEST_F(Lifecycle, PhysicsStepsComeFromAnAccumulatorWithACap) {
  struct Case {
    int frameRate;
    int frames;
    int steps;
  } cases[] = {
      {60, 6, 5},   // 0.1 s at 0.02 s a step
      {30, 3, 5},
      {50, 10, 10},
  };
  for (const Case& c : cases) {
    // Each row needs a fresh engine, or time left in the accumulator by the row before could add a
    // step. The hooks are cleared after the reset, so nothing recorded up to then is counted.
    engine().reset();
    hooks.clear();
    engine().application.targetFrameRate = c.frameRate;
    test::object("A")->AddComponent<Recorder>();
    frames(c.frames);
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "r:fixed"), c.steps) << c.frameRate;
  }
  // A very long frame is cut to the longest allowed and its steps capped.
  engine().reset();
  hooks.clear();
  test::object("A")->AddComponent<Recorder>();
  // The 5 s frame is cut to 0.3333 s; divided by 0.02 s a step that is 16.67, so 16 whole steps
  // run.
  engine().step(5.0f);
  EXPECT_FLOAT_EQ(engine().time.deltaTime, 0.3333f);
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "r:fixed"), 16);  // 0.3333 s holds 16 steps
}

TEST_F(Lifecycle, HeadlessFramesAdvanceExactlyOneOverTheFrameRate) {
  frames(3);
  EXPECT_FLOAT_EQ(engine().time.deltaTime, 1.0f / 60);
  EXPECT_EQ(engine().time.frameCount, 3);
  engine().application.targetFrameRate = 30;
  frames(1);
  EXPECT_FLOAT_EQ(engine().time.deltaTime, 1.0f / 30);
}

TEST_F(Lifecycle, SceneLoadsKeepObjectsMarkedToSurvive) {
  GameObject* keep = test::object("Keep");
  Application::DontDestroyOnLoad(keep);
  GameObject* gone = test::object("Gone");
  Ref<GameObject> goneRef(gone);
  engine().unloadScene();
  frames(1);
  EXPECT_FALSE(goneRef);
  EXPECT_EQ(engine().find("Keep"), keep);
}

// Routines wait for the next frame, the end of the frame or an operation.
class Looper : public Component {
 public:
  // Has no initial value: it must be set before the first frame, when Start begins the routine
  // that writes through it.
  std::vector<std::string>* log;
  std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
  Routine run() {
    log->push_back("first run, frame " + std::to_string(engine().time.frameCount));
    co_await NextFrame{};
    log->push_back("next frame " + std::to_string(engine().time.frameCount));
    co_await EndOfFrame{};
    log->push_back("end of frame " + std::to_string(engine().time.frameCount));
    // Holds the routine for as many frames as it takes until op->isDone is set from outside.
    co_await WaitUntilDone{op};
    log->push_back("done at frame " + std::to_string(engine().time.frameCount));
  }
  // Passing this makes the component the routine's owner, and destroying the owner drops the
  // routine.
  void Start() override { engine().startRoutine(this, run()); }
};

TEST_F(Lifecycle, RoutinesResumeWhenWhatTheyWaitForHappens) {
  std::vector<std::string> log;
  Looper* l = test::object("L")->AddComponent<Looper>();
  l->log = &log;
  frames(4);
  // Frame 1 runs Start and stops at NextFrame; frame 2 adds two entries, one in the frame and one
  // at its end. Frames 3 and 4 add nothing, as the operation isn't done.
  EXPECT_EQ(log, (std::vector<std::string>{"first run, frame 1", "next frame 2", "end of frame 2"}));
  l->op->isDone = true;
  frames(1);
  EXPECT_EQ(log.back(), "done at frame 5");
  EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(Lifecycle, RoutinesAreDroppedWithTheirOwner) {
  std::vector<std::string> log;
  GameObject* o = test::object("L");
  o->AddComponent<Looper>()->log = &log;
  frames(1);
  engine().destroy(o);
  frames(3);
  // The owner went while its routine waited for frame 2, so only the entry written in frame 1 is
  // there.
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(engine().routineCount(), 0u);
}

TEST(Transforms, LocalAndWorldConversionsAgree) {
  engine().reset();
  GameObject* parent = engine().createObject("P");
  parent->transform().setLocalPosition({1, 2, 0});
  parent->transform().setLocalEulerAngles({0, 0, 90});
  parent->transform().setLocalScale({2, 2, 1});
  GameObject* child = engine().createObject("C", parent);
  child->transform().setLocalPosition({1, 0, 0});
  Vector3 p = child->transform().position();
  // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), a quarter turn about z
  // makes it (0, 2, 0), and adding the parent's (1, 2, 0) gives (1, 4, 0).
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 4, 1e-5);
  Vector3 back = parent->transform().InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
  Vector3 up = child->transform().up();
  EXPECT_NEAR(up.x, -1, 1e-5);
  child->transform().setPosition({0, 0, 0});
  EXPECT_NEAR(child->transform().position().x, 0, 1e-5);
  EXPECT_NEAR(child->transform().position().y, 0, 1e-5);
  EXPECT_EQ(child->path(), "P/C");
}

TEST(Transforms, EulerAppliesZThenXThenY) {
  Quaternion q = Quaternion::Euler({90, 90, 0});
  // x then y turns forward to -y; y then x would leave it on +x.
  Vector3 f = q * Vector3{0, 0, 1};
  EXPECT_NEAR(f.x, 0, 1e-5);
  EXPECT_NEAR(f.y, -1, 1e-5);
  // Angles go into a quaternion and come back in degrees, hence the wider tolerance of a
  // thousandth.
  Vector3 e = Quaternion::Euler({10, 20, 30}).eulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 20, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
}

TEST(RandomNumbers, SameSeedSameSequenceAndRanges) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
  for (int i = 0; i < 1000; ++i) {
    // The whole-number range leaves out its upper end, giving 3, 4 or 5, while the float range
    // below may reach its own.
    int n = a.Range(3, 6);
    EXPECT_GE(n, 3);
    EXPECT_LT(n, 6);
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    EXPECT_LE(a.insideUnitCircle().sqrMagnitude(), 1.0f);
    EXPECT_LE(a.insideUnitSphere().sqrMagnitude(), 1.0f);
  }
  // An empty range gives back its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace kestrane
