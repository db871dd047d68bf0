// A step brings Box2D in line with what was written since the last one, and with nothing else:
// every way the game writes a body, a collider or a transform still reaches Box2D in the next
// step, including the second step of a frame and writes made by name from content.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/physics2d.h"

namespace kestrane::test {
namespace {

using ChangeSync = PhysicsTest;

// A collider's points are no list a helper could edit unseen: only their own calls write them.
static_assert(!std::is_convertible_v<Synced<std::vector<Vector2>>&, std::vector<Vector2>&>);
static_assert(std::is_convertible_v<const Synced<std::vector<Vector2>>&, const std::vector<Vector2>&>);

// Runs a function in the physics step, after the engine's simulation, `after` steps from now.
class StepHook : public Component {
 public:
  int after = 0;
  std::function<void()> run;
  void FixedUpdate() override {
    if (after-- == 0 && run) run();
  }
};

// A frame that holds two physics steps: what the first one's hooks write reaches the second,
// and a wall they destroy no longer stops the ball in the second.
TEST_F(ChangeSync, AWriteInOneStepReachesTheNextStepOfTheSameFrame) {
  engine().settings.gravity = {0, 0};
  GameObject* b = ball("Ball", {0, 0});
  auto* rb = b->GetComponent<Rigidbody2D>();
  GameObject* wall = box("Wall", {0.6f, 0}, {0.2f, 4});  // touching the ball's right side
  steps(1);
  auto* hook = object("Hook")->AddComponent<StepHook>();
  float before = 0;
  hook->run = [&] {
    before = b->transform().position().x;
    rb->velocity = {5, 0};
    engine().destroy(wall);
  };
  engine().step(2 * engine().settings.fixedDeltaTime);
  EXPECT_NEAR(b->transform().position().x - before, 5 * engine().settings.fixedDeltaTime, 1e-4f);
}

// A body put to sleep is woken by each kind of write, one coordinate alone included.
TEST_F(ChangeSync, EveryKindOfWriteWakesASleepingBody) {
  struct Case {
    const char* what;
    std::function<void(Rigidbody2D&, GameObject&)> write;
  } cases[] = {
      {"whole velocity", [](Rigidbody2D& rb, GameObject&) { rb.velocity = {2, 0}; }},
      {"one coordinate", [](Rigidbody2D& rb, GameObject&) { rb.velocity.x = 2; }},
      {"added velocity", [](Rigidbody2D& rb, GameObject&) { rb.velocity += Vector2{2, 0}; }},
      {"spin", [](Rigidbody2D& rb, GameObject&) { rb.angularVelocity = 360; }},
      {"transform", [](Rigidbody2D&, GameObject& o) { o.transform().setPosition({1, 0.6f, 0}); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine().reset();
    box("Floor", {0, -0.5f}, {20, 1});
    GameObject* b = ball("Ball", {0, 0.6f});
    auto* rb = b->GetComponent<Rigidbody2D>();
    steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    const Vector3 rest = b->transform().position();
    const float restAngle = rb->rotation();
    k.write(*rb, *b);
    steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_TRUE(b->transform().position() != rest || rb->rotation() != restAngle);
  }
}

// Shape edits of every kind reach the fixtures before the next step (seen here by a ray).
TEST_F(ChangeSync, ColliderEditsAtRunTimeReachTheNextStep) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> edit;
    float hitAt;  // where a ray from the left first meets the edited collider
  } cases[] = {
      {"radius", [](GameObject& o) { o.GetComponent<CircleCollider2D>()->radius *= 2; }, -1},
      {"offset", [](GameObject& o) { o.GetComponent<CircleCollider2D>()->offset = {1, 0}; }, 0.5f},
      {"offset coordinate", [](GameObject& o) { o.GetComponent<CircleCollider2D>()->offset.x = 1; }, 0.5f},
      {"switched off", [](GameObject& o) { o.GetComponent<CircleCollider2D>()->setEnabled(false); }, 10},
      {"object off", [](GameObject& o) { o.SetActive(false); }, 10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine().reset();
    engine().settings.gravity = {0, 0};
    GameObject* b = ball("Target", {0, 0});
    box("Backstop", {10.5f, 0}, {1, 4});
    steps(1);
    k.edit(*b);
    steps(1);
    const RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0});
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_NEAR(hit.point.x, k.hitAt, 1e-3f);
  }
}

TEST_F(ChangeSync, EdgePointsAddedAtRunTimeReachTheNextStep) {
  engine().settings.gravity = {0, -10};
  GameObject* ground = object("Ground");
  auto* edge = ground->AddComponent<EdgeCollider2D>();
  edge->points = {{-1, 0}, {1, 0}};
  GameObject* b = ball("Ball", {3, 1});
  auto* rb = b->GetComponent<Rigidbody2D>();
  steps(1);
  edge->points.push_back({5, 0});  // the ground now reaches under the ball
  steps(100);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(rb->velocity.y, 0, 0.05f);
}

// A body or collider written and then destroyed before the next step leaves nothing behind.
TEST_F(ChangeSync, AnObjectDestroyedAfterAWriteIsGoneFromTheNextStep) {
  engine().settings.gravity = {0, 0};
  GameObject* mover = ball("Mover", {0, 0});
  GameObject* target = ball("Target", {2, 0});
  steps(1);
  mover->GetComponent<Rigidbody2D>()->velocity = {10, 0};
  target->GetComponent<CircleCollider2D>()->radius = 1;
  target->GetComponent<Rigidbody2D>()->velocity = {0, 1};
  engine().destroy(target);
  steps(30);
  EXPECT_GT(mover->transform().position().x, 5);
  EXPECT_NEAR(mover->GetComponent<Rigidbody2D>()->velocity.x, 10, 1e-4f) << "nothing was in the way";
}

// Many bodies, some woken among sleeping ones: each moving one's object and velocity field follow
// its own body, and the sleepers stay where they are, wherever they sit in the world's list.
TEST_F(ChangeSync, MovingBodiesAmongSleepersEachWriteBackTheirOwnMotion) {
  engine().settings.gravity = {0, 0};
  constexpr int kBalls = 50;
  std::vector<GameObject*> balls;
  for (int i = 0; i < kBalls; ++i) balls.push_back(ball("Ball" + std::to_string(i), {2.0f * i, 0}));
  steps(60);
  for (GameObject* b : balls) ASSERT_TRUE(b->GetComponent<Rigidbody2D>()->IsSleeping());
  auto moves = [](int i) { return i % 3 == 0 || i == 17 || i == 18; };
  auto speed = [](int i) { return 1 + 0.1f * i; };
  for (int i = 0; i < kBalls; ++i)
    if (moves(i)) balls[i]->GetComponent<Rigidbody2D>()->velocity = {0, speed(i)};
  constexpr int kSteps = 10;
  steps(kSteps);
  const float t = kSteps * engine().settings.fixedDeltaTime;
  for (int i = 0; i < kBalls; ++i) {
    SCOPED_TRACE(i);
    auto* rb = balls[i]->GetComponent<Rigidbody2D>();
    const Vector3 p = balls[i]->transform().position();
    EXPECT_NEAR(p.x, 2.0f * i, 1e-4f);
    if (moves(i)) {
      EXPECT_NEAR(p.y, speed(i) * t, 1e-3f);
      EXPECT_NEAR(rb->velocity.y, speed(i), 1e-4f);
    } else {
      EXPECT_EQ(p.y, 0.0f);
      EXPECT_TRUE(rb->IsSleeping());
    }
  }
}

// The sync of what changed leaves Box2D exactly where a sync of everything would: the same scene,
// written to in every way the game writes (velocities every step, a teleport, a radius, a mass,
// an edge's points one by one and whole, a collider switched off and on), run both ways gives
// the same bodies after every step, bit for bit.
TEST_F(ChangeSync, SyncingWhatChangedMatchesSyncingEverythingAfterEveryStep) {
  struct Pose {
    Vector2 at, velocity;
    float angle, spin;
    bool operator==(const Pose&) const = default;
  };
  auto run = [this](bool everything) {
    engine().reset();
    Physics2DWorld::instance().syncEverythingEachStep(everything);
    GameObject* ground = object("Ground", nullptr, {0, -1});
    auto* edge = ground->AddComponent<EdgeCollider2D>();
    edge->points = {{-6, 0}, {-2, -0.5f}, {2, 0}, {6, 0.5f}};
    std::vector<GameObject*> balls;
    for (int i = 0; i < 6; ++i) balls.push_back(ball("Ball" + std::to_string(i), {-4.0f + 1.6f * i, 1.0f + 0.3f * i}, 0.4f));
    GameObject* crate = box("Crate", {0, 3}, {1, 0.5f}, true);
    auto* pusher = balls[0]->GetComponent<Rigidbody2D>();
    std::vector<std::vector<Pose>> poses;
    for (int step = 0; step < 120; ++step) {
      pusher->velocity = {2.0f, pusher->velocity.y};  // every step, as the ball actions do
      if (step == 20) balls[1]->transform().setPosition({1, 4, 0});
      if (step == 30) balls[2]->GetComponent<CircleCollider2D>()->radius = 0.6f;
      if (step == 40) balls[3]->GetComponent<Rigidbody2D>()->mass = 5;
      if (step == 50) edge->points.set(2, {2, 0.4f});
      if (step == 60) edge->points.push_back({8, 2});
      if (step == 70) crate->GetComponent<BoxCollider2D>()->setEnabled(false);
      if (step == 75) crate->GetComponent<BoxCollider2D>()->setEnabled(true);
      if (step == 80) balls[4]->GetComponent<Rigidbody2D>()->angularVelocity = 90;
      if (step == 90) edge->points = {{-7, 0}, {0, -0.3f}, {7, 0}};
      steps(1);
      std::vector<Pose> now;
      for (GameObject* o : engine().objects()) {
        if (auto* rb = o->GetComponent<Rigidbody2D>())
          now.push_back({rb->position(), rb->velocity, rb->rotation(), rb->angularVelocity});
      }
      poses.push_back(now);
    }
    Physics2DWorld::instance().syncEverythingEachStep(false);
    return poses;
  };
  const auto changed = run(false);
  const auto everything = run(true);
  ASSERT_EQ(changed.size(), everything.size());
  for (size_t step = 0; step < changed.size(); ++step) {
    ASSERT_EQ(changed[step].size(), everything[step].size());
    for (size_t b = 0; b < changed[step].size(); ++b) {
      const Pose& x = changed[step][b];
      const Pose& y = everything[step][b];
      ASSERT_EQ(x, y) << "step " << step << ", body " << b << ": (" << x.at.x << ", " << x.at.y << ") against ("
                      << y.at.x << ", " << y.at.y << ")";
    }
  }
  // The writes mattered: the scene did not come to rest unchanged.
  EXPECT_NE(changed[19], changed[119]);
}

}  // namespace
}  // namespace kestrane::test
