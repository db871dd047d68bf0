// Hit feedback: which hits count, how much the look pops and flashes for how hard a hit, and
// that it comes back exactly as it was; and a real collision in the physics doing the same.
#include <gtest/gtest.h>

#include "game/effects/hit_feedback.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

class HitFeedbackTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    wall = test::object("Wall");
    wallBox = wall->AddComponent<BoxCollider2D>();
    lookObject = test::object("Look", wall);
    lookObject->transform().setLocalScale({2, 1, 1});
    sprite = lookObject->AddComponent<SpriteRenderer>();
    sprite->color = {0.2f, 0.4f, 0.6f, 1};
    feedback = wall->AddComponent<HitFeedback>();
    feedback->look = Ref<GameObject>(lookObject);
    feedback->collideTag = "Ball";
    feedback->clips = {AudioClipRef{"knock_a"}, AudioClipRef{"knock_b"}};
    ballObject = test::object("Ball");
    ballObject->tag = "Ball";
    ballCollider = ballObject->AddComponent<CircleCollider2D>();
    frames(1);
  }
  Collision2D from(Collider2D* other, Vector2 relative) {
    Collision2D c;
    c.collider = other;
    c.gameObject = &other->gameObject();
    c.relativeVelocity = relative;
    return c;
  }
  float swell() const { return lookObject->transform().localScale().x / 2 - 1; }
  GameObject *wall, *lookObject, *ballObject;
  BoxCollider2D* wallBox;
  CircleCollider2D* ballCollider;
  SpriteRenderer* sprite;
  HitFeedback* feedback;
};

TEST_F(HitFeedbackTest, OnlyHitsOfTheTagFastEnoughAndOutsideTheCooldownCount) {
  GameObject* other = test::object("Crate");
  other->tag = "Crate";
  auto* crate = other->AddComponent<BoxCollider2D>();
  struct Case {
    const char* what;
    Collider2D* party;
    Vector2 relative;
    int hits;
  };
  const Case cases[] = {
      {"another tag", crate, {9, 0}, 0},
      {"too slow", ballCollider, {0.3f, 0.2f}, 0},
      {"a hit", ballCollider, {0, -6}, 1},
      {"within the cooldown", ballCollider, {0, -6}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    feedback->OnCollisionEnter2D(from(c.party, c.relative));
    EXPECT_EQ(feedback->hits, c.hits);
  }
  frames(4);  // past the cooldown
  feedback->OnCollisionEnter2D(from(ballCollider, {3, 0}));
  EXPECT_EQ(feedback->hits, 2);
  EXPECT_TRUE(feedback->lastClip == "knock_a" || feedback->lastClip == "knock_b") << feedback->lastClip;
}

TEST_F(HitFeedbackTest, AHarderHitPopsAndFlashesMoreAndTheLookComesBackExactly) {
  feedback->OnCollisionEnter2D(from(ballCollider, {0, -2}));
  const float soft = swell();
  const float softFlash = sprite->color.r;
  EXPECT_GT(soft, 0);
  EXPECT_GT(softFlash, 0.2f);
  frames(30);  // half a second: long over
  EXPECT_EQ(lookObject->transform().localScale(), (Vector3{2, 1, 1}));
  EXPECT_EQ(sprite->color, (Color{0.2f, 0.4f, 0.6f, 1}));

  feedback->OnCollisionEnter2D(from(ballCollider, {0, -8}));
  EXPECT_GT(swell(), soft * 2);
  EXPECT_GT(sprite->color.r, softFlash);
  EXPECT_NEAR(swell(), feedback->popScale, 1e-5);  // full strength at fullSpeed
  const float start = swell();
  frames(3);
  EXPECT_LT(swell(), start);  // easing back
  EXPECT_GT(swell(), 0);
  // A hit while it is still popping starts it again from the same rest pose.
  frames(2);
  feedback->Pop();
  EXPECT_NEAR(swell(), feedback->popScale, 1e-5);
  frames(30);
  EXPECT_EQ(lookObject->transform().localScale(), (Vector3{2, 1, 1}));
  EXPECT_EQ(sprite->color, (Color{0.2f, 0.4f, 0.6f, 1}));
  // Switched off in the middle of a pop, it leaves the look at rest.
  feedback->Pop();
  feedback->enabled = false;
  feedback->OnDisable();
  EXPECT_EQ(lookObject->transform().localScale(), (Vector3{2, 1, 1}));
}

TEST_F(HitFeedbackTest, ABallThatStrikesTheWallInThePhysicsPopsIt) {
  wallBox->size = {4, 0.5f};
  ballObject->transform().setLocalPosition({0, 2, 0});
  auto* body = ballObject->AddComponent<Rigidbody2D>();
  body->gravityScale = 0;
  body->velocity = {0, -6};
  int frame = 0;
  for (; frame < 60 && feedback->hits == 0; ++frame) frames(1);
  EXPECT_EQ(feedback->hits, 1);
  EXPECT_GT(frame, 10);  // it had two units to travel
  EXPECT_GT(swell(), 0);
}

}  // namespace
}  // namespace kestrane
