// CircleCast2d: how the sweep is worked out from the parameters, what is stored, and when it
// casts.
#include "game/casting/circle_cast2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/machine_fixture.h"
#include "platform/fsm/actions/get_last_hit2d.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/physics2d.h"

namespace kestrane {
namespace {

// Sweeps a circle from an anchor object through a small state machine and checks what is stored,
// how often it casts, and how direction, depth limits and layers are worked out. Entering Look
// makes the cast, a hit sends HIT and moves the machine to Seen, BACK returns to Look and AGAIN
// enters it afresh. The static cast observer writes down the sweeps so that tests can count them,
// and the fixture puts the earlier observer back afterwards.
struct SeenCast {
  Vector2 origin, direction;
  float distance, radius;
};
std::vector<SeenCast>* seen = nullptr;

class CircleCast2dTest : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    seen = &casts;
    previous = Physics2D::castObserver;
    // The lambda captures nothing, so it cannot see the fixture; it reaches the current test's
    // list through the file-level pointer set just before.
    Physics2D::castObserver = [](Vector2 o, Vector2 d, float dist, float r, const RaycastHit2D&) {
      seen->push_back({o, d, dist, r});
    };
    anchor = test::object("Anchor");
    fsm = machine(anchor, "Look");
    state = fsm->addState("Look");
    seenState = fsm->addState("Seen");
    fsm->addTransition(state, "HIT", seenState);
    fsm->addTransition(state, "AGAIN", state);
    fsm->addTransition(seenState, "BACK", state);
    cast = test::addAction<CircleCast2d>(fsm, state);
    cast->fromGameObject = FsmOwnerDefault::owner();
    cast->radius = 0.25f;
    cast->distance = 20.0f;
    didHit = var<bool>(fsm, "didHit");
    hitObject = var<Ref<GameObject>>(fsm, "hitObject");
    point = var<Vector2>(fsm, "point");
    cast->storeDidHit = FsmBool::of(didHit);
    cast->storeHitObject = FsmGameObject::of(hitObject);
    cast->storeHitPoint = FsmVector2::of(point);
    cast->hitEvent = FsmEvent::named("HIT");
    engine().trace = [this](const std::string& line) { events += line.find("\"HIT\"") != std::string::npos; };
  }
  void TearDown() override {
    Physics2D::castObserver = previous;
    MachineFixture::TearDown();
  }
  // The box is 1 wide around its centre, so a wall at x = 5 has its near face at 4.5.
  GameObject* wall(const std::string& name, Vector3 at, int layer = 0) {
    GameObject* o = test::object(name, nullptr, at);
    o->layer = layer;
    o->AddComponent<BoxCollider2D>()->size = {1, 10};
    return o;
  }
  // Parameters for the first cast have to be set before this call, because begin() enters Look and
  // casts there.
  void start() {
    commit();
    fsm->begin();
  }

  Physics2D::CastObserver previous = nullptr;
  std::vector<SeenCast> casts;
  GameObject* anchor;
  Fsm* fsm;
  FsmState *state, *seenState;
  CircleCast2d* cast;
  Variable<bool>* didHit;
  Variable<Ref<GameObject>>* hitObject;
  Variable<Vector2>* point;
  int events = 0;
};

TEST_F(CircleCast2dTest, AHitIsStoredKeptAsTheMachinesLastHitAndSent) {
  wall("Wall", {5, 0, 0});
  auto* read = test::addAction<GetLastHit2D>(fsm, seenState);
  auto* readObject = var<Ref<GameObject>>(fsm, "readObject");
  auto* readDistance = var<float>(fsm, "readDistance");
  read->hitObject = FsmGameObject::of(readObject);
  read->distance = FsmFloat::of(readDistance);
  read->everyFrame = true;
  start();
  EXPECT_TRUE(didHit->value);
  EXPECT_EQ(hitObject->value.get()->name, "Wall");
  EXPECT_NEAR(point->value.x, 4.5f, 1e-3f);
  EXPECT_EQ(events, 1) << "HIT sent once";
  // The near face is at 4.5 and the radius is 0.25, so the centre travels 4.5 - 0.25 = 4.25.
  EXPECT_NEAR(fsm->lastRaycastHit2D.distance, 4.25f, 1e-3f) << "the centre stops a radius short";
  frames(1);
  EXPECT_EQ(readObject->value.get()->name, "Wall");
  EXPECT_NEAR(readDistance->value, 4.25f, 1e-3f);

  // A miss writes only didHit: the other stores keep the earlier hit.
  anchor->transform().setLocalEulerAngles({0, 0, 180});
  // The half turn points the sweep away from the wall; entering Look again casts at once, without
  // waiting for a frame.
  fsm->SendEvent("BACK");
  EXPECT_FALSE(didHit->value);
  EXPECT_EQ(hitObject->value.get()->name, "Wall");
  EXPECT_NEAR(point->value.x, 4.5f, 1e-3f);
  EXPECT_FALSE(fsm->lastRaycastHit2D);
}

TEST_F(CircleCast2dTest, DistanceZeroCastsNothingNegativeIsUnlimited) {
  wall("Far", {500, 0, 0});
  cast->distance = 0.0f;
  cast->repeatInterval = 0;
  start();
  EXPECT_TRUE(casts.empty());
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(cast->Finished()) << "an interval of 0 still finishes on enter";

  // The action has already finished, so the cast is made by hand. The fixture's 20 units would not
  // reach a wall at 500.
  cast->distance = -1.0f;
  cast->DoRaycast();
  ASSERT_EQ(casts.size(), 1u);
  EXPECT_TRUE(std::isinf(casts[0].distance));
  EXPECT_TRUE(didHit->value);
}

TEST_F(CircleCast2dTest, TheRepeatIntervalSetsTheRhythm) {
  // The cast on entry counts too: an interval of 1 gives 1 + 5 = 6, an interval of 2 gives 1 + 2 =
  // 3, and -1 casts on entry alone yet stays unfinished. No wall is built, since a HIT would lead
  // to Seen, which has no AGAIN transition.
  struct Case {
    int interval;
    size_t castsAfterFiveFrames;
    bool finished;
  } cases[] = {{0, 1, true}, {1, 6, false}, {2, 3, false}, {-1, 1, false}};
  start();
  for (const Case& c : cases) {
    cast->repeatInterval = c.interval;
    // Cleared before AGAIN, because the cast made on entry belongs to the new case.
    casts.clear();
    fsm->SendEvent("AGAIN");  // leaves and enters again: each case starts afresh
    frames(5);
    EXPECT_EQ(casts.size(), c.castsAfterFiveFrames) << c.interval;
    EXPECT_EQ(cast->Finished(), c.finished) << c.interval;
  }
}

TEST_F(CircleCast2dTest, TheSweepDirectionFollowsTheSpaceAndTheAnchor) {
  anchor->transform().setLocalEulerAngles({0, 0, 90});
  struct Case {
    bool anchored, directionNone;
    Space space;
    Vector2 direction, expected;
  } cases[] = {
      {true, true, Space::Self, {}, {0, 1}},        // the anchor's local x axis
      {true, false, Space::Self, {2, 0}, {0, 2}},   // turned with the anchor, not normalised
      {true, false, Space::World, {5, 0}, {5, 0}},  // as given, length 5
      {false, false, Space::World, {5, 0}, {1, 0}},  // no anchor: normalised
      {false, true, Space::World, {}, {0, 0}},       // no anchor and none: nothing to sweep along
  };
  for (const Case& c : cases) {
    // An action that has never resolved an anchor, for the cases without one.
    CircleCast2d* a = c.anchored ? cast : test::addAction<CircleCast2d>(fsm, state);
    a->fromGameObject = c.anchored ? FsmOwnerDefault::owner() : FsmOwnerDefault{};
    a->direction = c.directionNone ? FsmVector2::none() : FsmVector2(c.direction);
    a->space = c.space;
    Vector2 start, dir;
    float length, minZ, maxZ;
    // Called without starting the machine. The quarter turn takes (2, 0) to (0, 2) in Self space;
    // without an anchor, (5, 0) is divided by its length.
    a->ComputeRayCastProperties(start, dir, length, minZ, maxZ);
    EXPECT_NEAR(dir.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(dir.y, c.expected.y, 1e-5f);
  }
}

TEST_F(CircleCast2dTest, DepthLimitsAreReadFromTheAnchorsZInSelfSpace) {
  wall("Near", {3, 0, 0});
  wall("Level", {5, 0, 3});
  // Both limits become 0 + 3 = 3. Near comes first on the path, but its z of 0 now falls outside
  // them.
  anchor->transform().setLocalPosition({0, 0, 3});
  cast->minDepth = 0;
  cast->maxDepth = 0;
  start();
  ASSERT_TRUE(didHit->value);
  EXPECT_EQ(hitObject->value.get()->name, "Level") << "only colliders at z = 3 count";
}

TEST_F(CircleCast2dTest, TheLayerListBecomesAMask) {
  wall("IgnoreRaycast", {3, 0, 0}, 2);
  wall("Default", {5, 0, 0}, 0);
  start();
  EXPECT_EQ(hitObject->value.get()->name, "Default") << "an empty list skips layer 2";
  cast->invertMask = true;
  // HIT has already left Look, so the cast is made by hand; with layer 2 let in, the wall at x = 3
  // comes first.
  cast->DoRaycast();
  EXPECT_EQ(hitObject->value.get()->name, "IgnoreRaycast") << "inverted empty list: every layer";
  cast->invertMask = false;
  cast->layerMask = {FsmInt(2)};
  cast->DoRaycast();
  EXPECT_EQ(hitObject->value.get()->name, "IgnoreRaycast");
}

}  // namespace
}  // namespace kestrane
