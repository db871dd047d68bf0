// The contact actions on the real 2D physics: a bounce fed back into the ball's motion, a
// collider on a child of the body, and handlers that destroy parties and switch colliders off
// in the middle of the contacts (run under AddressSanitizer by scripts/test).
#include <gtest/gtest.h>

#include "game/ball/ball_trigger_enter.h"
#include "game/ball/ball_velocity_friction.h"
#include "game/contacts/collision2d_event_kkk.h"
#include "game/contacts/trigge_trigger2d_event_kkk.h"
#include "game/machine_fixture.h"
#include "platform/fsm/actions/flow_actions.h"
#include "platform/fsm/actions/object_actions.h"
#include "platform/fsm/actions/variable_actions.h"
#include "platform/fsm/contact_proxy.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"

namespace kestrane {
namespace {

// Switches the 2D colliders of an object on or off.
class SwitchColliders : public FsmStateAction {
 public:
  static const TypeInfo& Type() {
    static const TypeInfo t =
        TypeBuilder<SwitchColliders>("SwitchColliders", TypeCategory::Action).base(FsmStateAction::Type()).build();
    return t;
  }
  const TypeInfo& type() const override { return Type(); }
  FsmOwnerDefault gameObject;
  bool on = false;
  void OnEnter() override {
    if (GameObject* o = resolve(gameObject)) {
      std::vector<Collider2D*> colliders;
      o->GetComponents(colliders);
      for (Collider2D* c : colliders) c->setEnabled(on);
    }
    Finish();
  }
};

class ContactSceneTest : public test::MachineFixture {
 protected:
  GameObject* wall(const char* name, Vector3 at, Vector2 size, GameObject* parent = nullptr) {
    GameObject* w = test::object(name, parent, at);
    w->tag = "Wall";
    auto* box = w->AddComponent<BoxCollider2D>();
    box->size = size;
    box->sharedMaterial = {0, 0};
    return w;
  }
  void walledBox(float half) {
    GameObject* walls = test::object("Walls");
    wall("Left", {-half - 0.5f, 0, 0}, {1, 2 * half + 2}, walls);
    wall("Right", {half + 0.5f, 0, 0}, {1, 2 * half + 2}, walls);
    wall("Top", {0, half + 0.5f, 0}, {2 * half + 2, 1}, walls);
    wall("Bottom", {0, -half - 0.5f, 0}, {2 * half + 2, 1}, walls);
  }
  GameObject* ball(const char* name, Vector3 at, Vector2 velocity) {
    GameObject* o = test::object(name, nullptr, at);
    o->tag = "Ball";
    body(o, velocity);
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = 0.25f;
    c->sharedMaterial = {0, 0};
    return o;
  }
  // The shipped level's ball: the wall's bounce vector replaces the body's velocity (factor 0
  // for one update), then goes in as the next impulse.
  Fsm* bouncingBall(GameObject* o) {
    Fsm* fsm = machine(o);
    auto* velocity = var<Vector3>(fsm, "velocity");
    auto* impulse = var<Vector3>(fsm, "impulse");
    auto* factor = var<float>(fsm, "factor", 1);
    auto* bounce = var<Vector3>(fsm, "bounce");
    auto* bounces = var<int>(fsm, "bounces");
    auto* hit = var<Ref<GameObject>>(fsm, "hit");
    FsmState* move = fsm->addState("Move");
    FsmState* stop = fsm->addState("Stop");
    FsmState* kick = fsm->addState("Kick");
    auto* drive = test::addAction<BallVelocityFriction>(fsm, move);
    drive->everyFrame = true;
    drive->Friction = 0.1f;
    drive->nextFrameForce = FsmVector3::of(impulse);
    drive->FloatToMultiply = FsmFloat::of(factor);
    drive->CurrentVelocityV3 = FsmVector3::of(velocity);
    auto* walls = test::addAction<Collision2dEventkkk>(fsm, move);
    walls->collideTag = FsmString("Wall");
    walls->sendEvent = FsmEvent::named("HIT");
    walls->storeCollider = FsmGameObject::of(hit);
    walls->VelocityFsm = FsmVector3::of(velocity);
    walls->force = FsmVector3::of(bounce);
    auto* zero = test::addAction<SetFloatValue>(fsm, stop);
    zero->variable = FsmFloat::of(factor);
    zero->value = 0.0f;
    auto* halt = test::addAction<BallVelocityFriction>(fsm, stop);
    halt->FloatToMultiply = FsmFloat::of(factor);
    auto* feed = test::addAction<SetVector3Value>(fsm, kick);
    feed->variable = FsmVector3::of(impulse);
    feed->value = FsmVector3::of(bounce);
    auto* count = test::addAction<IntAdd>(fsm, kick);
    count->variable = FsmInt::of(bounces);
    count->add = 1;
    fsm->addTransition(move, "HIT", stop);
    fsm->addTransition(stop, "FINISHED", kick);
    fsm->addTransition(kick, "FINISHED", move);
    return fsm;
  }
};

TEST_F(ContactSceneTest, AWallBounceIsFedBackAsTheNextImpulse) {
  walledBox(3);
  GameObject* b = ball("Ball", {0, 0, 0}, {0, -5});
  Fsm* fsm = bouncingBall(b);
  frames(60);  // 1 s: down to the floor (2.75 away) and back up
  auto* rb = b->GetComponent<Rigidbody2D>();
  EXPECT_EQ(fsm->variables.find<int>("bounces")->value, 1);
  EXPECT_EQ(fsm->variables.find<Ref<GameObject>>("hit")->value.get(), engine().find("Walls/Bottom"));
  Vector3 bounce = fsm->variables.find<Vector3>("bounce")->value;
  EXPECT_NEAR(bounce.x, 0, 1e-4);
  EXPECT_GT(bounce.y, 4.9f);  // the speed before the wall, pointing away from it
  EXPECT_GT(rb->velocity.y, 4.8f);
  EXPECT_NEAR(rb->velocity.x, 0, 1e-4);
  EXPECT_EQ(fsm->activeStateName(), "Move");
}

TEST_F(ContactSceneTest, BallKeepsBouncingInsideTheBox) {
  walledBox(2);
  GameObject* b = ball("Ball", {0.3f, -0.2f, 0}, {4, 3});
  Fsm* fsm = bouncingBall(b);
  frames(600);  // 10 s at about 5 units a second: dozens of bounces
  Vector3 p = b->transform().position();
  EXPECT_LT(std::abs(p.x), 2.0f);
  EXPECT_LT(std::abs(p.y), 2.0f);
  EXPECT_GT(fsm->variables.find<int>("bounces")->value, 10);
  EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity.magnitude(), 5 - 0.1f * 10, 0.1f);
}

TEST_F(ContactSceneTest, ChildColliderOfABodyIsTaggedOnTheChildAndStoredAsTheBody) {
  GameObject* cart = test::object("Cart", nullptr, {0, -2, 0});
  body(cart)->bodyType = RigidbodyType2D::Kinematic;  // Untagged itself
  wall("Bumper", {0, 0, 0}, {4, 1}, cart);
  GameObject* flag = test::object("Flag", cart, {0, 1.25f, 0});
  auto* zone = flag->AddComponent<BoxCollider2D>();
  zone->isTrigger = true;
  zone->size = {4, 0.5f};
  GameObject* b = ball("Ball", {0, 1, 0}, {0, -4});
  Fsm* fsm = machine(b);
  FsmState* s = fsm->addState("Roll");
  auto* hits = test::addAction<Collision2dEventkkk>(fsm, s);
  hits->collideTag = FsmString("Wall");
  hits->storeCollider = FsmGameObject::of(var<Ref<GameObject>>(fsm, "hit"));
  auto* passes = test::addAction<TriggeTrigger2dEventKKK>(fsm, s);
  passes->storeCollider = FsmGameObject::of(var<Ref<GameObject>>(fsm, "passed"));
  frames(60);
  EXPECT_EQ(fsm->variables.find<Ref<GameObject>>("hit")->value.get(), cart);
  EXPECT_EQ(fsm->variables.find<Ref<GameObject>>("passed")->value.get(), flag);
}

// Each machine is told, through the physics, of the kinds its actions ask for: a ball held
// against a wall hears a stay every step after the first, the wall's machine the one enter.
TEST_F(ContactSceneTest, MachinesHearTheContactKindsTheirActionsAskFor) {
  engine().application.targetFrameRate = 50;  // one physics step a frame
  GameObject* w = wall("Wall", {0, 0, 0}, {1, 4});
  GameObject* b = ball("Ball", {0.74f, 0, 0}, {-1, 0});  // touching from the start, pushing on
  auto counter = [&](GameObject* o, Collision2DType kind) {
    Fsm* fsm = machine(o);
    auto* heard = var<int>(fsm, "heard");
    FsmState* listen = fsm->addState("Listen");
    FsmState* count = fsm->addState("Count");
    auto* hear = test::addAction<Collision2dEventkkk>(fsm, listen);
    hear->collision = kind;
    hear->sendEvent = FsmEvent::named("HEARD");
    auto* add = test::addAction<IntAdd>(fsm, count);
    add->variable = FsmInt::of(heard);
    add->add = 1;
    fsm->addTransition(listen, "HEARD", count);
    fsm->addTransition(count, "FINISHED", listen);
    return heard;
  };
  Variable<int>* stays = counter(b, Collision2DType::CollisionStay2D);
  Variable<int>* enters = counter(w, Collision2DType::CollisionEnter2D);
  frames(20);
  EXPECT_EQ(enters->value, 1);
  EXPECT_EQ(stays->value, 19);
}

TEST_F(ContactSceneTest, HandlersDestroyingPartiesAndSwitchingCollidersMidContactStaySound) {
  walledBox(3);
  std::vector<GameObject*> balls;
  for (int i = 0; i < 24; ++i) {
    float x = -2.5f + 0.45f * static_cast<float>(i % 12);
    float y = i < 12 ? -1.0f : 1.0f;
    GameObject* b = ball(("Ball" + std::to_string(i)).c_str(), {x, y, 0}, {(i % 3) - 1.0f, i < 12 ? 3.0f : -3.0f});
    balls.push_back(b);
    Fsm* fsm = bouncingBall(b);
    // On a ball: destroy it in the middle of the contact; on every third wall hit: switch this
    // ball's colliders off and on again a moment later.
    FsmState* move = fsm->findState("Move");
    FsmState* wreck = fsm->addState("Wreck");
    auto* other = var<Ref<GameObject>>(fsm, "other");
    auto* balls = test::addAction<Collision2dEventkkk>(fsm, move);
    balls->collideTag = FsmString("Ball");
    balls->sendEvent = FsmEvent::named("CRASH");
    balls->storeCollider = FsmGameObject::of(other);
    auto* destroy = test::addAction<DestroyObject>(fsm, wreck);
    destroy->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(other)};
    fsm->addTransition(move, "CRASH", wreck);
    fsm->addTransition(wreck, "FINISHED", move);
    if (i % 3 == 0) {
      FsmState* off = fsm->addState("Off");
      FsmState* on = fsm->addState("On");
      test::addAction<SwitchColliders>(fsm, off)->gameObject = FsmOwnerDefault::owner();
      auto* wait = test::addAction<Wait>(fsm, off);
      wait->time = 0.05f;
      wait->finishEvent = FsmEvent::Finished();
      auto* enable = test::addAction<SwitchColliders>(fsm, on);
      enable->gameObject = FsmOwnerDefault::owner();
      enable->on = true;
      fsm->findState("Kick")->transitions.front().to = off;  // after the bounce
      fsm->addTransition(off, "FINISHED", on);
      fsm->addTransition(on, "FINISHED", move);
    }
  }
  // A referee watching the first ball through its proxy destroys it, and switches off the wall
  // it touches, from inside the proxy's dispatch.
  GameObject* referee = test::object("Referee");
  Fsm* watch = machine(referee, "Watch");
  auto* watched = var<Ref<GameObject>>(watch, "watched", balls[0]);
  auto* touched = var<Ref<GameObject>>(watch, "touched");
  FsmState* look = watch->addState("Look");
  FsmState* act = watch->addState("Act");
  auto* eye = test::addAction<Collision2dEventkkk>(watch, look);
  eye->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(watched)};
  eye->collideTag = FsmString("Wall");
  eye->sendEvent = FsmEvent::named("SEEN");
  eye->storeCollider = FsmGameObject::of(touched);
  test::addAction<SwitchColliders>(watch, act)->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(touched)};
  test::addAction<DestroyObject>(watch, act)->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(watched)};
  watch->addTransition(look, "SEEN", act);
  watch->addTransition(act, "FINISHED", look);

  frames(600);
  size_t left = 0;
  for (GameObject* o : engine().objects())
    if (o->tag == "Ball") ++left;
  EXPECT_LT(left, balls.size());  // crashes took balls away
  EXPECT_EQ(watched->value.get(), nullptr);
  EXPECT_EQ(watch->activeStateName(), "Look");
}

}  // namespace
}  // namespace kestrane
