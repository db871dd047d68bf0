// 2,000 balls in a walled box. Each ball's machine runs BallVelocityFriction every physics step
// and a Collision2dEventkkk on the walls whose bounce vector the machine feeds back as the next
// impulse (the shipped level's ball). Against it, in the same run, the same Box2D world stepped
// by a hand-written loop doing the same velocity arithmetic and wall handling directly.
// The framework runs as the game does, at 30 frames a second with physics steps of 0.02 s, so
// its time per physics step includes its share of the frame passes. Prints the time per physics
// step of both, their ratio, and the heap allocations per step after warm-up (every malloc of the
// process, Box2D's included).
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/ball/ball_velocity_friction.h"
#include "game/contacts/collision2d_event_kkk.h"
#include "game/core/ball_math.h"
#include "platform/engine/math.h"
#include "malloc_counter.h"
#include "platform/engine/engine.h"
#include "platform/fsm/actions/variable_actions.h"
#include "platform/fsm/fsm.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"

using namespace kestrane;

namespace {

constexpr int kBalls = 2000;
constexpr float kHalf = 40;  // the box's inner half size
constexpr float kRadius = 0.25f;
constexpr float kFriction = 0.01f;
constexpr float kStep = 0.02f;
constexpr int kFrameRate = 30;
constexpr int kWarmupFrames = 150;
constexpr int kRounds = 41;
constexpr int kFramesPerRound = 15;  // 25 physics steps

struct Start {
  Vector2 position, velocity;
};

std::vector<Start> starts() {
  std::vector<Start> s;
  const int perRow = 50;
  for (int i = 0; i < kBalls; ++i) {
    float x = -kHalf + 1 + (2 * kHalf - 2) * static_cast<float>(i % perRow) / (perRow - 1);
    float y = -kHalf + 1 + (2 * kHalf - 2) * static_cast<float>(i / perRow) / (kBalls / perRow - 1);
    float a = static_cast<float>(i) * 2.39996f;  // golden angle: directions all round
    float speed = 3.0f + static_cast<float>(i % 5);
    s.push_back({{x, y}, {std::cos(a) * speed, std::sin(a) * speed}});
  }
  return s;
}

struct Wall {
  Vector2 centre, size;
};
const Wall kWalls[] = {{{-kHalf - 0.5f, 0}, {1, 2 * kHalf + 2}},
                       {{kHalf + 0.5f, 0}, {1, 2 * kHalf + 2}},
                       {{0, kHalf + 0.5f}, {2 * kHalf + 2, 1}},
                       {{0, -kHalf - 0.5f}, {2 * kHalf + 2, 1}}};

// ---- the framework: objects, components and machines, as content builds them ----------------

// Counts the physics steps the engine takes, and the time Box2D reports for them.
class StepCounter : public Component {
 public:
  static inline int64_t steps = 0;
  static inline double box2dMs = 0;
  void FixedUpdate() override {
    ++steps;
    box2dMs += Physics2DWorld::instance().world()->GetProfile().step;
  }
};

void buildFramework(const std::vector<Start>& balls) {
  engine().settings.gravity = {0, 0};
  engine().application.targetFrameRate = kFrameRate;
  engine().beginStaging();
  engine().createObject("Steps")->AddComponent<StepCounter>();
  GameObject* walls = engine().createObject("Walls");
  for (const Wall& w : kWalls) {
    GameObject* o = engine().createObject("Wall", walls);
    o->tag = "Wall";
    o->transform().setLocalPosition({w.centre.x, w.centre.y, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = w.size;
    box->sharedMaterial = {0, 0};
  }
  for (int i = 0; i < kBalls; ++i) {
    GameObject* o = engine().createObject("Ball" + std::to_string(i));
    o->tag = "Ball";
    o->transform().setLocalPosition({balls[i].position.x, balls[i].position.y, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->velocity = balls[i].velocity;
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = kRadius;
    c->sharedMaterial = {0, 0};

    Fsm* fsm = o->AddComponent<Fsm>();
    fsm->name = "Motion";
    auto& v = fsm->variables;
    auto* velocity = v.add<Vector3>("velocity");
    auto* impulse = v.add<Vector3>("impulse");
    auto* factor = v.add<float>("factor", 1);
    auto* bounce = v.add<Vector3>("bounce");
    auto* speed = v.add<float>("speed");
    auto* bounces = v.add<int>("bounces");
    FsmState* move = fsm->addState("Move");
    FsmState* stop = fsm->addState("Stop");
    FsmState* kick = fsm->addState("Kick");
    auto* drive = fsm->addAction<BallVelocityFriction>(move);
    drive->Reset();
    drive->everyFrame = true;
    drive->Friction = kFriction;
    drive->nextFrameForce = FsmVector3::of(impulse);
    drive->FloatToMultiply = FsmFloat::of(factor);
    drive->speed = FsmFloat::of(speed);
    drive->CurrentVelocityV3 = FsmVector3::of(velocity);
    auto* hit = fsm->addAction<Collision2dEventkkk>(move);
    hit->Reset();
    hit->collideTag = std::string("Wall");
    hit->sendEvent = FsmEvent::named("HIT");
    hit->VelocityFsm = FsmVector3::of(velocity);
    hit->force = FsmVector3::of(bounce);
    auto* zero = fsm->addAction<SetFloatValue>(stop);
    zero->variable = FsmFloat::of(factor);
    zero->value = 0.0f;
    auto* halt = fsm->addAction<BallVelocityFriction>(stop);
    halt->Reset();
    halt->FloatToMultiply = FsmFloat::of(factor);
    halt->noFriction = true;
    auto* feed = fsm->addAction<SetVector3Value>(kick);
    feed->variable = FsmVector3::of(impulse);
    feed->value = FsmVector3::of(bounce);
    auto* count = fsm->addAction<IntAdd>(kick);
    count->variable = FsmInt::of(bounces);
    count->add = 1;
    fsm->addTransition(move, "HIT", stop);
    fsm->addTransition(stop, "FINISHED", kick);
    fsm->addTransition(kick, "FINISHED", move);
  }
  engine().endStaging();
  engine().commitStaged();
}

// ---- the same world by hand ----------------------------------------------------------------

struct HandBall {
  b2Body* body;
  Vector3 velocity;  // published by the last update
  Vector3 impulse;
  float factor = 1;
  float speed = 0;
};

class HandWorld : public b2ContactListener {
 public:
  explicit HandWorld(const std::vector<Start>& starts) : world_({0, 0}) {
    world_.SetContactListener(this);
    for (const Wall& w : kWalls) {
      b2BodyDef def;
      def.position.Set(w.centre.x, w.centre.y);
      b2Body* b = world_.CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(w.size.x / 2, w.size.y / 2);
      b2FixtureDef f;
      f.shape = &box;
      f.friction = 0;
      f.density = 1;
      b->CreateFixture(&f);
    }
    balls_.reserve(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(starts[i].position.x, starts[i].position.y);
      def.linearVelocity.Set(starts[i].velocity.x, starts[i].velocity.y);
      def.angularDamping = 0.05f;
      def.userData.pointer = i + 1;
      b2Body* b = world_.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = kRadius;
      b2FixtureDef f;
      f.shape = &circle;
      f.friction = 0;
      f.density = 1;
      b->CreateFixture(&f);
      b2MassData md;
      b->GetMassData(&md);
      md.I *= 1 / md.mass;  // a mass of 1, as the body component gives it
      md.mass = 1;
      b->SetMassData(&md);
      balls_.push_back({b, {}, {}, 1, 0});
    }
    hits_.reserve(starts.size());
  }

  double box2dMs = 0;

  void step() {
    world_.Step(kStep, 8, 3);
    box2dMs += world_.GetProfile().step;
    // A wall hit replaces the ball's velocity by the bounce of the velocity it had.
    for (const Hit& h : hits_) {
      HandBall& b = balls_[h.ball];
      Vector3 v = b.velocity;
      b.impulse = Vector3::Reflect(v, h.normal).normalized() * v.magnitude();
      b.body->SetLinearVelocity({0, 0});
      update(b);
      ++bounces;
    }
    hits_.clear();
    for (HandBall& b : balls_) update(b);
  }

  long long bounces = 0;

  void BeginContact(b2Contact* c) override {
    size_t a = c->GetFixtureA()->GetBody()->GetUserData().pointer;
    size_t b = c->GetFixtureB()->GetBody()->GetUserData().pointer;
    if ((a == 0) == (b == 0)) return;  // ball against ball, or wall against wall
    b2WorldManifold m;
    c->GetWorldManifold(&m);
    if (c->GetManifold()->pointCount == 0) return;
    // The normal runs from A to B; the ball wants it from the wall towards itself.
    Vector3 n{m.normal.x, m.normal.y, 0};
    hits_.push_back({(a ? a : b) - 1, a ? -n : n});
  }

 private:
  struct Hit {
    size_t ball;
    Vector3 normal;
  };
  static void update(HandBall& b) {
    b2Vec2 bv = b.body->GetLinearVelocity();
    Vector3 v{bv.x, bv.y, 0};
    v += b.impulse;
    b.impulse = {};
    v *= b.factor;
    b.factor = 1;
    v.z = 0;
    v = applyFriction(v, kFriction, kStep);
    b.speed = v.magnitude();
    b.velocity = v;
    b.body->SetLinearVelocity({v.x, v.y});
    b.body->SetAngularVelocity(0);
  }
  b2World world_;
  std::vector<HandBall> balls_;
  std::vector<Hit> hits_;
};

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

long long frameworkBounces() {
  long long n = 0;
  for (GameObject* o : engine().objects())
    if (Fsm* m = o->GetComponent<Fsm>()) n += m->variables.find<int>("bounces")->value;
  return n;
}

}  // namespace

int main() {
  engine().reset();
  const std::vector<Start> s = starts();
  buildFramework(s);
  HandWorld hand(s);

  for (int i = 0; i < kWarmupFrames; ++i) engine().step();
  const int64_t warmupSteps = StepCounter::steps;
  for (int64_t i = 0; i < warmupSteps; ++i) hand.step();

  // Short rounds alternate, so that both meet the same machine load; the ratio is the median of
  // the rounds' ratios, which neither a noisy round nor a slow stretch of the world tips over.
  double framework = 1e9, byHand = 1e9;
  std::vector<double> ratios;
  long long frameworkAllocs = 0, handAllocs = 0;
  int64_t steps = 0;
  const long long frameworkBefore = frameworkBounces(), handBefore = hand.bounces;
  const double frameworkBox2dBefore = StepCounter::box2dMs, handBox2dBefore = hand.box2dMs;
  for (int r = 0; r < kRounds; ++r) {
    const int64_t s0 = StepCounter::steps;
    long long a0 = bench::mallocs.load();
    auto t0 = Clock::now();
    for (int f = 0; f < kFramesPerRound; ++f) engine().step();
    auto t1 = Clock::now();
    long long a1 = bench::mallocs.load();
    const int64_t n = StepCounter::steps - s0;
    auto t2 = Clock::now();
    for (int64_t i = 0; i < n; ++i) hand.step();
    auto t3 = Clock::now();
    long long a2 = bench::mallocs.load();
    framework = std::min(framework, seconds(t0, t1) / static_cast<double>(n));
    byHand = std::min(byHand, seconds(t2, t3) / static_cast<double>(n));
    ratios.push_back(seconds(t0, t1) / seconds(t2, t3));
    frameworkAllocs += a1 - a0;
    handAllocs += a2 - a1;
    steps += n;
  }
  std::sort(ratios.begin(), ratios.end());
  const double frameworkBox2d = (StepCounter::box2dMs - frameworkBox2dBefore) / static_cast<double>(steps);
  const double handBox2d = (hand.box2dMs - handBox2dBefore) / static_cast<double>(steps);
  const long long frameworkHits = frameworkBounces() - frameworkBefore, handHits = hand.bounces - handBefore;

  std::printf("balls: %d, %d frames a second, warm-up steps: %lld, timed steps: %lld each\n", kBalls, kFrameRate,
              static_cast<long long>(warmupSteps), static_cast<long long>(steps));
  std::printf("framework physics step (best round):    %.3f ms\n", framework * 1e3);
  std::printf("hand-written physics step (best round): %.3f ms\n", byHand * 1e3);
  std::printf("of which Box2D's own step (its profile, mean): framework world %.3f ms, hand-written world %.3f ms\n",
              frameworkBox2d, handBox2d);
  std::printf("wall bounces while timed: framework %lld, hand-written %lld\n", frameworkHits, handHits);
  std::printf("ratio: %.3f (median of %d rounds; best rounds %.3f; target <= 1.25)\n", ratios[ratios.size() / 2],
              kRounds, framework / byHand);
  std::printf("heap allocations per step after warm-up: framework %.3f (%lld in %lld steps), hand-written %.3f\n",
              static_cast<double>(frameworkAllocs) / static_cast<double>(steps), frameworkAllocs,
              static_cast<long long>(steps), static_cast<double>(handAllocs) / static_cast<double>(steps));
  return 0;
}
