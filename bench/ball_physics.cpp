// Balls in a walled box (1,000, 2,000 and 8,000; KESTRANE_BENCH_BALLS sets other counts, e.g.
// "2000" or "1000,8000"). Each ball's machine runs BallVelocityFriction every physics step and a
// Collision2dEventkkk on the walls whose bounce vector the machine feeds back as the next impulse
// (the shipped level's ball). Against it, in the same run, the same world in bare Box2D, stepped
// by a loop that does the same velocity arithmetic and wall handling with Box2D's types alone:
// the same bodies made in the same order, the same float operations, and a wall hit as the
// machines hear of one. Both sides run the very same simulation (their bounce counts agree), so
// Box2D has the same work to do on both.
// The framework runs as the game does, at 30 frames a second with physics steps of 0.02 s, so
// its time per physics step includes its share of the frame passes. Prints, for every count, the
// time per physics step of both, their ratio, and the heap allocations per step after warm-up,
// with the share Box2D takes itself (past about 3,000 bodies its step outgrows its fixed scratch
// stack and takes blocks from the heap every step, on both sides alike); then how the
// framework's cost grows from the fewest balls to the most against bare Box2D's.
//
// Box2D as the game links it reads no clock in its step (deps/box2d/b2_timer_unclocked.cpp).
// What its own timer costs is measured beside: bench_ball_physics_clock is this program linked
// with Box2D's own timer, started as a second process that builds the same worlds; its rounds
// alternate with this one's, and the ratios of the two (framework with the timer over without,
// bare Box2D the same) are printed with the framework / bare ratio with the timer.
//
// Memory: each side is built again alone in a process of its own ("--memory framework|bare
// BALLS"), warmed up alike, and its peak resident memory above what the process held before
// building is its cost; the bench prints the two per ball and their ratio. The framework's
// process also prints where its memory goes, stage by stage as the world is built (objects,
// bodies, colliders, machines, the first step, the warm-up), and the sizes of the records.
#include <box2d/box2d.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/ball/ball_velocity_friction.h"
#include "game/contacts/collision2d_event_kkk.h"
#include "alloc_counter.h"
#include "bench_env.h"
#include "platform/engine/engine.h"
#include "platform/fsm/actions/variable_actions.h"
#include "platform/fsm/fsm.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/engine/game_object.h"

using namespace kestrane;

namespace {

// The box grows with the number of balls, so that every count has the balls as close together
// as 2,000 in a box of inner half size 40.
float halfSize(int balls) { return 40 * std::sqrt(static_cast<float>(balls) / 2000); }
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

std::vector<Start> starts(int balls) {
  std::vector<Start> s;
  const float half = halfSize(balls);
  const int perRow = std::max(2, static_cast<int>(std::lround(50 * std::sqrt(balls / 2000.0))));
  const int rows = std::max(2, (balls + perRow - 1) / perRow);
  for (int i = 0; i < balls; ++i) {
    float x = -half + 1 + (2 * half - 2) * static_cast<float>(i % perRow) / static_cast<float>(perRow - 1);
    float y = -half + 1 + (2 * half - 2) * static_cast<float>(i / perRow) / static_cast<float>(rows - 1);
    float a = static_cast<float>(i) * 2.39996f;  // golden angle: directions all round
    float speed = 3.0f + static_cast<float>(i % 5);
    s.push_back({{x, y}, {std::cos(a) * speed, std::sin(a) * speed}});
  }
  return s;
}

struct Wall {
  Vector2 centre, size;
};
std::array<Wall, 4> walls(float half) {
  return {{{{-half - 0.5f, 0}, {1, 2 * half + 2}},
           {{half + 0.5f, 0}, {1, 2 * half + 2}},
           {{0, half + 0.5f}, {2 * half + 2, 1}},
           {{0, -half - 0.5f}, {2 * half + 2, 1}}}};
}

// ---- the framework: objects, components and machines, as content builds them ----------------

// Counts the physics steps the engine takes, and the time Box2D reports for them.
class StepCounter : public Component {
 public:
  static inline int64_t steps = 0;
  void FixedUpdate() override { ++steps; }
};

// Settings, the step counter and the walls, in a staging that the caller ends.
void beginScene(float half) {
  engine().settings.gravity = {0, 0};
  engine().application.targetFrameRate = kFrameRate;
  engine().beginStaging();
  engine().createObject("Steps")->AddComponent<StepCounter>();
  GameObject* group = engine().createObject("Walls");
  for (const Wall& w : walls(half)) {
    GameObject* o = engine().createObject("Wall", group);
    o->tag = "Wall";
    o->transform().setLocalPosition({w.centre.x, w.centre.y, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = w.size;
    box->sharedMaterial = {0, 0};
  }
}

// The ball's machine: drives the body every physics step, bounces off the walls.
void addMachine(GameObject& ball) {
  GameObject* o = &ball;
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

void buildFramework(const std::vector<Start>& balls, float half) {
  beginScene(half);
  for (size_t i = 0; i < balls.size(); ++i) {
    GameObject* o = engine().createObject("Ball" + std::to_string(i));
    o->tag = "Ball";
    o->transform().setLocalPosition({balls[i].position.x, balls[i].position.y, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->velocity = balls[i].velocity;
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = kRadius;
    c->sharedMaterial = {0, 0};

    addMachine(*o);
  }
  engine().endStaging();
  engine().commitStaged();
}

// ---- the same world in bare Box2D: nothing of ours, only its types and plain floats ---------

struct BareBall {
  b2Body* body;
  b2Vec2 velocity;  // published by the last update
  b2Vec2 impulse{0, 0};
  float factor = 1;
  float speed = 0;
};

class BareWorld : public b2ContactListener {
 public:
  BareWorld(const std::vector<Start>& starts, float half) : world_({0, 0}) {
    world_.SetContactListener(this);
    balls_.reserve(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(starts[i].position.x, starts[i].position.y);
      def.linearVelocity.Set(starts[i].velocity.x, starts[i].velocity.y);
      def.angularDamping = 0.05f;
      def.gravityScale = 0;
      def.userData.pointer = i + 1;
      balls_.push_back({world_.CreateBody(&def), {0, 0}});
    }
    size_t wallsMade = 0;
    for (const Wall& w : walls(half)) {
      b2BodyDef def;
      def.position.Set(w.centre.x, w.centre.y);
      b2Body* b = world_.CreateBody(&def);
      const float hx = w.size.x * 0.5f, hy = w.size.y * 0.5f;
      b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
      b2PolygonShape box;
      box.Set(corners, 4);
      b2FixtureDef f;
      f.shape = &box;
      f.friction = 0;
      f.density = 1;
      f.userData.pointer = ++wallsMade;
      b->CreateFixture(&f);
    }
    for (BareBall& ball : balls_) {
      b2CircleShape circle;
      circle.m_radius = kRadius;
      b2FixtureDef f;
      f.shape = &circle;
      f.friction = 0;
      f.density = 1;
      ball.body->CreateFixture(&f);
    }
    for (BareBall& ball : balls_) {
      b2MassData md;
      ball.body->GetMassData(&md);
      md.I = md.I * (1 / md.mass);  // a mass of 1, as the body component gives it
      md.center = (1 / md.mass) * (md.mass * md.center);
      md.mass = 1;
      ball.body->SetMassData(&md);
    }
    touches_.resize(starts.size());
    marked_.resize(starts.size());
    touched_.reserve(starts.size());
  }

  // The machines start in their moving state, whose action runs once as it is entered, in the
  // first frame, before the first physics step.
  void start() {
    for (BareBall& b : balls_) update(b, 1.0f / kFrameRate);
  }

  void step() {
    world_.Step(kStep, 8, 3);
    // A wall touched anew since the last step (not one touched throughout, even if Box2D lost
    // and found the contact within the step) replaces the ball's velocity by the bounce of the
    // velocity it had; walls in the order they were made.
    for (uint32_t ball : touched_) {
      marked_[ball] = 0;
      for (WallTouch& t : touches_[ball]) {
        const bool now = t.touching > 0;
        if (!t.reported && (now || t.began)) {
          if (t.points > 0) bounce(balls_[ball], t.normal);
          t.reported = now;
        } else if (t.reported && !now) {
          t.reported = false;
        }
        t.began = false;
      }
    }
    touched_.clear();
    for (BareBall& b : balls_) update(b);
  }

  long long bounces = 0;

  void BeginContact(b2Contact* c) override {
    WallTouch* t = touchOf(c);
    if (!t) return;
    if (t->touching == 0) {
      t->began = true;
      b2WorldManifold m;
      c->GetWorldManifold(&m);
      t->normal = m.normal;
      t->points = c->GetManifold()->pointCount;
    }
    ++t->touching;
  }
  void EndContact(b2Contact* c) override {
    if (WallTouch* t = touchOf(c))
      if (t->touching > 0) --t->touching;
  }

 private:
  // A ball's contact with one wall, as the machines hear of it.
  struct WallTouch {
    int touching = 0;       // Box2D's contacts now touching
    bool began = false;     // began touching during this step
    bool reported = false;  // touching as of the last step
    b2Vec2 normal{0, 0};    // of the last beginning
    int points = 0;
  };
  // Balls carry their number + 1 on the body, walls theirs + 1 on the fixture.
  WallTouch* touchOf(b2Contact* c) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    size_t a = fa->GetBody()->GetUserData().pointer, b = fb->GetBody()->GetUserData().pointer;
    if ((a == 0) == (b == 0)) return nullptr;  // ball against ball, or wall against wall
    const size_t ball = (a ? a : b) - 1, wall = (a ? fb : fa)->GetUserData().pointer - 1;
    if (!marked_[ball]) {
      marked_[ball] = 1;
      touched_.push_back(static_cast<uint32_t>(ball));
    }
    return &touches_[ball][wall];
  }
  void bounce(BareBall& b, b2Vec2 n) {
    const b2Vec2 v = b.velocity;
    const float d = 2.0f * (v.x * n.x + v.y * n.y);
    const b2Vec2 r(v.x - n.x * d, v.y - n.y * d);
    const float length = std::sqrt(r.x * r.x + r.y * r.y), speed = std::sqrt(v.x * v.x + v.y * v.y);
    b.impulse = length > 1e-5f ? b2Vec2(r.x / length * speed, r.y / length * speed) : b2Vec2(0, 0);
    b.body->SetLinearVelocity({0, 0});
    update(b);
    ++bounces;
  }
  // Adds the waiting impulse, scales, and takes off the linear friction of one step.
  static void update(BareBall& b, float dt = kStep) {
    b2Vec2 v = b.body->GetLinearVelocity() + b.impulse;
    b.impulse.SetZero();
    v *= b.factor;
    b.factor = 1;
    const float s = std::sqrt(v.x * v.x + v.y * v.y);
    float l = s - kFriction * dt;
    if (l < 0) l = 0;
    if (s * s > l * l) v = b2Vec2(v.x / s * l, v.y / s * l);
    b.speed = std::sqrt(v.x * v.x + v.y * v.y);
    b.velocity = v;
    b.body->SetLinearVelocity(v);
    b.body->SetAngularVelocity(0);
  }
  b2World world_;
  std::vector<BareBall> balls_;
  std::vector<std::array<WallTouch, 4>> touches_;
  std::vector<uint8_t> marked_;
  std::vector<uint32_t> touched_;
};

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

long long frameworkBounces() {
  long long n = 0;
  for (GameObject* o : engine().objects())
    if (Fsm* m = o->GetComponent<Fsm>()) n += m->variables.find<int>("bounces")->value;
  return n;
}

struct Figures {
  int balls;
  double framework, bare;  // medians of the rounds' time per physics step, seconds
  std::vector<double> ratios;  // sorted
  long long frameworkAllocs, bareAllocs, frameworkNews, frameworkBox2d, bareBox2d, frameworkBounces, bareBounces;
  int64_t steps, warmupSteps;
  // Beside, with Box2D's own timer (empty when the second program is not there): per pair of
  // rounds, framework with / without, bare with / without, and framework / bare with it.
  std::vector<double> clockFramework, clockBare, clockRatios;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One world of each, built and warmed up alike in this process and in the one with the timer.
struct Worlds {
  explicit Worlds(int balls) {
    engine().reset();
    StepCounter::steps = 0;
    const std::vector<Start> s = starts(balls);
    buildFramework(s, halfSize(balls));
    bare = std::make_unique<BareWorld>(s, halfSize(balls));
    bare->start();
    for (int i = 0; i < kWarmupFrames; ++i) engine().step();
    warmupSteps = StepCounter::steps;
    for (int64_t i = 0; i < warmupSteps; ++i) bare->step();
  }
  std::unique_ptr<BareWorld> bare;
  int64_t warmupSteps;
};

struct Round {
  double framework, bare;  // seconds
  int64_t steps;
  long long frameworkAllocs, bareAllocs, frameworkNews, frameworkBox2d, bareBox2d;
};

// A round: some frames of the framework, then as many physics steps of bare Box2D.
Round runRound(BareWorld& bare) {
  Round r{};
  const int64_t s0 = StepCounter::steps;
  long long a0 = bench::allocations.load(), n0 = bench::news.load(), x0 = bench::box2d.load();
  auto t0 = Clock::now();
  for (int k = 0; k < kFramesPerRound; ++k) engine().step();
  auto t1 = Clock::now();
  long long a1 = bench::allocations.load(), x1 = bench::box2d.load();
  r.frameworkNews = bench::news.load() - n0;
  r.steps = StepCounter::steps - s0;
  auto t2 = Clock::now();
  for (int64_t i = 0; i < r.steps; ++i) bare.step();
  auto t3 = Clock::now();
  long long a2 = bench::allocations.load(), x2 = bench::box2d.load();
  r.framework = seconds(t0, t1);
  r.bare = seconds(t2, t3);
  r.frameworkAllocs = a1 - a0;
  r.bareAllocs = a2 - a1;
  r.frameworkBox2d = x1 - x0;
  r.bareBox2d = x2 - x1;
  return r;
}

// The same program with Box2D's own timer, serving rounds on a pipe ("--serve BALLS").
class ClockSide {
 public:
  ClockSide(const char* self, int balls) {
    const std::string path = std::string(self) + "_clock";
    if (access(path.c_str(), X_OK) != 0) return;
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      const std::string count = std::to_string(balls);
      execl(path.c_str(), path.c_str(), "--serve", count.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    to_ = fdopen(toChild[1], "w");
    from_ = fdopen(fromChild[0], "r");
    ready_ = pid_ > 0 && std::fgetc(from_) == 'R';  // built and warmed up
  }
  ~ClockSide() {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }
  bool round(double& framework, double& bare, int64_t& steps) {
    std::fputs("round\n", to_);
    std::fflush(to_);
    long long n = 0;
    ready_ = std::fscanf(from_, "%la %la %lld", &framework, &bare, &n) == 3;
    steps = n;
    return ready_;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  bool ready_ = false;
};

int serve(int balls) {
  Worlds w(balls);
  std::fputc('R', stdout);
  std::fflush(stdout);
  char command[16];
  while (std::fscanf(stdin, "%15s", command) == 1) {
    const Round r = runRound(*w.bare);
    std::printf("%a %a %lld\n", r.framework, r.bare, static_cast<long long>(r.steps));
    std::fflush(stdout);
  }
  engine().reset();
  return 0;
}

// ---- memory ----------------------------------------------------------------------------------

// The process's resident memory now and at its peak, in bytes.
struct Resident {
  long long now = 0, peak = 0;
};
Resident resident() {
  Resident r;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) r.now = std::atoll(line.c_str() + 6) * 1024;
    if (line.rfind("VmHWM:", 0) == 0) r.peak = std::atoll(line.c_str() + 6) * 1024;
  }
  return r;
}

// The framework's world built as buildFramework builds it, one kind of thing at a time, with the
// resident memory each stage adds, per ball, printed as "stage NAME BYTES".
void buildFrameworkInStages(const std::vector<Start>& balls, float half) {
  const double n = static_cast<double>(balls.size());
  long long last = resident().now;
  auto stage = [&](const char* name) {
    const long long now = resident().now;
    std::printf("stage %s %.0f\n", name, static_cast<double>(now - last) / n);
    last = now;
  };
  beginScene(half);
  std::vector<GameObject*> objects;
  for (size_t i = 0; i < balls.size(); ++i) {
    GameObject* o = engine().createObject("Ball" + std::to_string(i));
    o->tag = "Ball";
    o->transform().setLocalPosition({balls[i].position.x, balls[i].position.y, 0});
    objects.push_back(o);
  }
  stage("objects-and-transforms");
  for (size_t i = 0; i < balls.size(); ++i) {
    auto* rb = objects[i]->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->velocity = balls[i].velocity;
  }
  stage("Rigidbody2D");
  for (GameObject* o : objects) {
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = kRadius;
    c->sharedMaterial = {0, 0};
  }
  stage("CircleCollider2D");
  engine().endStaging();
  engine().commitStaged();
  stage("commit-bodies-and-colliders");
  // The machines, as buildFramework makes them, on objects already live.
  for (GameObject* o : objects) addMachine(*o);
  stage("machine");
  engine().step();
  stage("first-frame");
  for (int i = 1; i < kWarmupFrames; ++i) engine().step();
  stage("warm-up");
}

int memory(const char* side, int balls) {
  const std::vector<Start> s = starts(balls);
  const long long before = resident().now;
  std::unique_ptr<BareWorld> bare;
  if (std::strcmp(side, "bare") == 0) {
    bare = std::make_unique<BareWorld>(s, halfSize(balls));
    bare->start();
    for (int i = 0; i < kWarmupFrames * 50 / kFrameRate; ++i) bare->step();
  } else {
    std::printf("size GameObject %zu\nsize Transform %zu\nsize Rigidbody2D %zu\nsize CircleCollider2D %zu\n"
                "size Fsm %zu\nsize BallVelocityFriction %zu\nsize Collision2dEventkkk %zu\n"
                "size body-row %zu\nsize body-state %zu\n",
                sizeof(GameObject), sizeof(Transform), sizeof(Rigidbody2D), sizeof(CircleCollider2D), sizeof(Fsm),
                sizeof(BallVelocityFriction), sizeof(Collision2dEventkkk), sizeof(BodyRow), sizeof(BodyState));
    buildFrameworkInStages(s, halfSize(balls));
  }
  std::printf("peak %lld\n", resident().peak - before);
  return 0;
}

// Runs this program's memory mode for one side and reads its figures.
struct MemoryRun {
  long long peak = -1;
  std::vector<std::string> lines;  // the framework's stages and sizes
};
MemoryRun memoryOf(const char* self, const char* side, int balls) {
  MemoryRun r;
  const std::string command = std::string(self) + " --memory " + side + " " + std::to_string(balls);
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, p)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("peak ", 0) == 0) r.peak = std::atoll(line.c_str() + 5);
    else r.lines.push_back(line);
  }
  pclose(p);
  return r;
}

Figures measure(int balls, const char* self) {
  Worlds w(balls);
  ClockSide clock(self, balls);

  // Short rounds alternate, so that both meet the same machine load; the ratio is the median of
  // the rounds' ratios, which neither a noisy round nor a slow stretch of the world tips over.
  Figures f{balls, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, w.warmupSteps, {}, {}, {}};
  std::vector<double> frameworkTimes, bareTimes;
  const long long frameworkBefore = frameworkBounces(), bareBefore = w.bare->bounces;
  for (int r = 0; r < kRounds; ++r) {
    const Round d = runRound(*w.bare);
    const double n = static_cast<double>(d.steps);
    frameworkTimes.push_back(d.framework / n);
    bareTimes.push_back(d.bare / n);
    f.ratios.push_back(d.framework / d.bare);
    f.frameworkAllocs += d.frameworkAllocs;
    f.bareAllocs += d.bareAllocs;
    f.frameworkNews += d.frameworkNews;
    f.frameworkBox2d += d.frameworkBox2d;
    f.bareBox2d += d.bareBox2d;
    f.steps += d.steps;
    double cf = 0, cb = 0;
    int64_t cn = 0;
    if (clock.ready() && clock.round(cf, cb, cn) && cn > 0) {
      const double m = static_cast<double>(cn);
      f.clockFramework.push_back((cf / m) / (d.framework / n));
      f.clockBare.push_back((cb / m) / (d.bare / n));
      f.clockRatios.push_back(cf / cb);
    }
  }
  std::sort(f.ratios.begin(), f.ratios.end());
  for (auto* v : {&f.clockFramework, &f.clockBare, &f.clockRatios}) std::sort(v->begin(), v->end());
  f.framework = median(frameworkTimes);
  f.bare = median(bareTimes);
  f.frameworkBounces = frameworkBounces() - frameworkBefore;
  f.bareBounces = w.bare->bounces - bareBefore;
  return f;
}

void print(const Figures& f) {
  const double steps = static_cast<double>(f.steps);
  std::printf("%d balls, %d frames a second: %lld warm-up steps, %lld timed steps each\n", f.balls, kFrameRate,
              static_cast<long long>(f.warmupSteps), static_cast<long long>(f.steps));
  std::printf("  physics step (median of rounds): framework %.3f ms, bare Box2D %.3f ms\n", f.framework * 1e3,
              f.bare * 1e3);
  std::printf("  wall bounces while timed: framework %lld, bare Box2D %lld%s\n", f.frameworkBounces, f.bareBounces,
              f.frameworkBounces == f.bareBounces ? "" : " (the two simulations have parted)");
  std::printf("  heap allocations per step (malloc and new, Box2D's own included): framework %.3f, bare Box2D %.3f;"
              " operator new alone, framework: %.3f\n",
              static_cast<double>(f.frameworkAllocs) / steps, static_cast<double>(f.bareAllocs) / steps,
              static_cast<double>(f.frameworkNews) / steps);
  std::printf("  of those, Box2D's own (b2Alloc, its step's scratch memory beyond its 100 KB stack): framework %.3f,"
              " bare Box2D %.3f; all others, framework: %.3f\n",
              static_cast<double>(f.frameworkBox2d) / steps, static_cast<double>(f.bareBox2d) / steps,
              static_cast<double>(f.frameworkAllocs - f.frameworkBox2d) / steps);
  std::printf("ratio: %d balls, framework step / bare Box2D step: %.3f (target <= 1.05; median of %d rounds, range"
              " %.3f-%.3f)\n",
              f.balls, f.ratios[f.ratios.size() / 2], kRounds, f.ratios.front(), f.ratios.back());
  if (f.clockBare.empty()) {
    std::printf("  (no bench_ball_physics_clock beside this program: Box2D's own timer not measured)\n");
  } else {
    auto line = [&](const char* what, const std::vector<double>& v) {
      std::printf("ratio: %d balls, %s: %.3f (median of %zu pairs of rounds, range %.3f-%.3f)\n", f.balls, what,
                  v[v.size() / 2], v.size(), v.front(), v.back());
    };
    line("bare Box2D step with Box2D's timer / without", f.clockBare);
    line("framework step with Box2D's timer / without", f.clockFramework);
    line("with Box2D's timer, framework step / bare Box2D step", f.clockRatios);
  }
  std::fflush(stdout);
}

}  // namespace

// Peak memory of each side built alone, per ball: three processes of each, alternating.
void printMemory(const char* self, int balls, bench::Targets& targets) {
  std::vector<double> framework, bare;
  MemoryRun last;
  for (int k = 0; k < 3; ++k) {
    last = memoryOf(self, "framework", balls);
    const MemoryRun b = memoryOf(self, "bare", balls);
    if (last.peak < 0 || b.peak <= 0) {
      std::printf("  (memory not measured: the memory processes gave no figure)\n");
      return;
    }
    framework.push_back(static_cast<double>(last.peak) / balls);
    bare.push_back(static_cast<double>(b.peak) / balls);
  }
  std::printf("  where the framework's memory goes, per ball (resident bytes each stage of building added; sizes in"
              " bytes):");
  for (const std::string& line : last.lines) std::printf(" %s;", line.c_str());
  std::printf("\n");
  std::vector<double> ratios;
  for (size_t k = 0; k < framework.size(); ++k) ratios.push_back(framework[k] / bare[k]);
  std::sort(ratios.begin(), ratios.end());
  const double ratio = ratios[ratios.size() / 2];
  std::printf("ratio: %d balls, peak memory per ball, framework / bare Box2D: %.2f (target <= 2; framework %.0f B, bare"
              " Box2D %.0f B; median of %zu pairs of processes, range %.2f-%.2f)\n",
              balls, ratio, median(framework), median(bare), ratios.size(), ratios.front(), ratios.back());
  targets.check(std::to_string(balls) + " balls, peak memory per ball", ratio, 2.0);
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--serve") == 0) return serve(std::atoi(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "--memory") == 0) return memory(argv[2], std::atoi(argv[3]));
  bench::Targets targets;
  std::vector<Figures> all;
  for (int n : bench::counts("KESTRANE_BENCH_BALLS", {1000, 2000, 8000})) {
    all.push_back(measure(n, argv[0]));
    print(all.back());
    const Figures& f = all.back();
    targets.check(std::to_string(n) + " balls, framework step / bare Box2D step", f.ratios[f.ratios.size() / 2], 1.05);
    engine().reset();
    printMemory(argv[0], n, targets);
  }
  engine().reset();
  // How the cost grows from the fewest balls to the most, against how bare Box2D's grows.
  auto [few, most] = std::minmax_element(all.begin(), all.end(), [](const Figures& a, const Figures& b) {
    return a.balls < b.balls;
  });
  if (few->balls == most->balls) return targets.exitCode();
  const double frameworkGrowth = most->framework / few->framework, bareGrowth = most->bare / few->bare;
  std::printf("ratio: cost growth %d -> %d balls, framework's / bare Box2D's: %.3f (framework %.2fx, bare Box2D %.2fx)\n",
              few->balls, most->balls, frameworkGrowth / bareGrowth, frameworkGrowth, bareGrowth);
  return targets.exitCode();
}
