// How contact actions listen: on their own object through the machine's delivery, or on the
// object a variable holds through its contact proxy, registered exactly once while the state is
// active, following the variable, and safe against registrations changing mid-dispatch.
#include <gtest/gtest.h>

#include "game/ball/ball_trigger_enter.h"
#include "game/contacts/collision2d_event_kkk.h"
#include "game/contacts/trigge_trigger2d_event_kkk.h"
#include "game/machine_fixture.h"
#include "platform/fsm/contact_proxy.h"
#include "platform/physics2d/circle_collider2d.h"

namespace kestrane {
namespace {

class ContactListeningTest : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    referee = test::object("Referee");
    a = test::object("A");
    b = test::object("B");
    ball = test::object("Ball");
    ballCollider = ball->AddComponent<CircleCollider2D>();
    fsm = machine(referee, "Watch");
    watch = fsm->addState("Watch");
    idle = fsm->addState("Idle");
    fsm->setStartState(watch);
    fsm->addGlobalTransition("WATCH", watch);
    fsm->addGlobalTransition("IDLE", idle);
    target = var<Ref<GameObject>>(fsm, "target", a);
  }
  template <class A>
  A* watcher(const char* storeName, FsmState* s = nullptr) {
    A* w = test::addAction<A>(fsm, s ? s : watch);
    w->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(target)};
    w->storeCollider = FsmGameObject::of(var<Ref<GameObject>>(fsm, storeName));
    return w;
  }
  // What the physics does for a trigger contact: every listener of the object hears it.
  static void enterTrigger(GameObject* watched, Collider2D* other) {
    for (size_t i = 0; i < watched->components().size(); ++i)
      if (auto* l = dynamic_cast<ContactReceiver*>(watched->components()[i].get()))
        reportContact(*l, ContactKind2D::TriggerEnter, contactOf(other));
  }
  static size_t proxies(GameObject* o) {
    std::vector<ContactProxy*> found;
    o->GetComponents(found);
    return found.size();
  }
  static size_t registrations(GameObject* o) {
    auto* p = o->GetComponent<ContactProxy>();
    return p ? p->callbackCount() : 0;
  }
  GameObject* stored(const char* name) { return fsm->variables.find<Ref<GameObject>>(name)->value.get(); }
  void start() {
    commit();
    fsm->begin();
  }
  GameObject *referee, *a, *b, *ball;
  CircleCollider2D* ballCollider;
  Fsm* fsm;
  FsmState *watch, *idle;
  Variable<Ref<GameObject>>* target;
};

TEST_F(ContactListeningTest, OwnObjectModeAsksTheMachineForItsKindAndAddsNoProxy) {
  auto* own = test::addAction<TriggeTrigger2dEventKKK>(fsm, watch);
  own->storeCollider = FsmGameObject::of(var<Ref<GameObject>>(fsm, "own"));
  // A watcher of another object, of the same kind, must not take the machine's own contacts.
  watcher<TriggeTrigger2dEventKKK>("proxied");
  start();
  EXPECT_TRUE(own->gameObject.isOwner());
  EXPECT_TRUE(fsm->handlesContact(ContactKind2D::TriggerEnter));
  EXPECT_FALSE(fsm->handlesContact(ContactKind2D::TriggerExit));
  EXPECT_EQ(proxies(referee), 0u);
  enterTrigger(referee, ballCollider);
  EXPECT_EQ(stored("own"), ball);
  EXPECT_EQ(stored("proxied"), nullptr);
  // Inactive, the own-object action hears nothing either.
  fsm->SendEvent("IDLE");
  GameObject* other = test::object("Other");
  enterTrigger(referee, other->AddComponent<CircleCollider2D>());
  EXPECT_EQ(stored("own"), ball);
  EXPECT_EQ(own->ErrorCheck(), "Referee needs a Collider2D or a Rigidbody2D");
}

TEST_F(ContactListeningTest, ProxyExistsOnceThePrepareIsDoneAndHoldsOneRegistrationPerActiveState) {
  auto* w = watcher<TriggeTrigger2dEventKKK>("seen");
  commit();
  ASSERT_EQ(proxies(a), 1u);
  EXPECT_EQ(w->cachedProxy(), a->GetComponent<ContactProxy>());
  EXPECT_EQ(registrations(a), 0u);
  fsm->begin();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(registrations(a), 1u) << round;
    fsm->SendEvent("IDLE");
    EXPECT_EQ(registrations(a), 0u) << round;
    EXPECT_EQ(target->subscriberCount(), 0u) << round;
    enterTrigger(a, ballCollider);
    EXPECT_EQ(stored("seen"), nullptr) << round;  // inactive: not heard
    fsm->SendEvent("WATCH");
    fsm->SendEvent("WATCH");  // re-entering an active state registers once, too
  }
  EXPECT_EQ(proxies(a), 1u);
  EXPECT_EQ(target->subscriberCount(), 1u);
  enterTrigger(a, ballCollider);
  EXPECT_EQ(stored("seen"), ball);
}

TEST_F(ContactListeningTest, ActionsWatchingOneObjectForOneKindShareItsProxy) {
  auto* counter = watcher<TriggeTrigger2dEventKKK>("counted");
  auto* bouncer = watcher<BallTriggerEnter>("bounced");
  auto* leaver = watcher<TriggeTrigger2dEventKKK>("left");
  leaver->trigger = Trigger2DType::TriggerExit2D;
  start();
  EXPECT_EQ(counter->cachedProxy(), bouncer->cachedProxy());
  EXPECT_NE(counter->cachedProxy(), leaver->cachedProxy());
  EXPECT_EQ(proxies(a), 2u);  // one per kind
  EXPECT_EQ(counter->cachedProxy()->callbackCount(), 2u);
  EXPECT_EQ(leaver->cachedProxy()->callbackCount(), 1u);
  enterTrigger(a, ballCollider);
  EXPECT_EQ(stored("counted"), ball);
  EXPECT_EQ(stored("bounced"), ball);
  EXPECT_EQ(stored("left"), nullptr);
}

TEST_F(ContactListeningTest, ChangingTheTargetWhileActiveMovesTheOneRegistration) {
  watcher<TriggeTrigger2dEventKKK>("seen");
  start();
  target->set(b);
  EXPECT_EQ(registrations(a), 0u);
  EXPECT_EQ(registrations(b), 1u);
  enterTrigger(a, ballCollider);
  EXPECT_EQ(stored("seen"), nullptr);
  enterTrigger(b, ballCollider);
  EXPECT_EQ(stored("seen"), ball);
  target->set(nullptr);  // no object: no registration anywhere until it holds one again
  EXPECT_EQ(registrations(a) + registrations(b), 0u);
  target->set(a);
  EXPECT_EQ(registrations(a), 1u);
  EXPECT_EQ(registrations(b), 0u);
  EXPECT_EQ(target->subscriberCount(), 1u);
}

// A change of the variable while the state is inactive goes unnoticed: the next entry registers
// again with the proxy found earlier, for as long as that proxy exists.
TEST_F(ContactListeningTest, ChangingTheTargetWhileInactiveGoesUnnoticedAtTheNextEntry) {
  auto* w = watcher<TriggeTrigger2dEventKKK>("seen");
  start();
  ContactProxy* first = w->cachedProxy();
  fsm->SendEvent("IDLE");
  target->set(b);
  EXPECT_EQ(registrations(b), 0u);  // not noticed while inactive
  fsm->SendEvent("WATCH");
  EXPECT_EQ(w->cachedProxy(), first);
  EXPECT_EQ(registrations(a), 1u);
  EXPECT_EQ(registrations(b), 0u);
  enterTrigger(b, ballCollider);
  EXPECT_EQ(stored("seen"), nullptr);
  enterTrigger(a, ballCollider);
  EXPECT_EQ(stored("seen"), ball);
  // Once a's proxy is gone with its object, the next entry looks the proxy up on b.
  fsm->SendEvent("IDLE");
  engine().destroy(a);
  fsm->SendEvent("WATCH");
  EXPECT_EQ(registrations(b), 1u);
  EXPECT_EQ(proxies(b), 1u);
}

TEST_F(ContactListeningTest, LeavingTheStateDuringADispatchAppliesFromTheNextContact) {
  auto* leaver = watcher<TriggeTrigger2dEventKKK>("first");
  leaver->sendEvent = FsmEvent::named("IDLE");
  watcher<BallTriggerEnter>("second");
  start();
  enterTrigger(a, ballCollider);
  EXPECT_EQ(fsm->activeStateName(), "Idle");
  EXPECT_EQ(registrations(a), 0u);
  EXPECT_EQ(stored("second"), ball);  // registered when the contact arrived: still called
  GameObject* late = test::object("Late");
  enterTrigger(a, late->AddComponent<CircleCollider2D>());
  EXPECT_EQ(stored("first"), ball);
  EXPECT_EQ(stored("second"), ball);
}

TEST_F(ContactListeningTest, RetargetingFromAHandlerMidDispatchKeepsOneRegistration) {
  auto* w = watcher<TriggeTrigger2dEventKKK>("seen");
  w->storeCollider = FsmGameObject::of(target);  // the contact's party becomes the watched object
  watcher<TriggeTrigger2dEventKKK>("also");
  start();
  enterTrigger(a, ballCollider);
  EXPECT_EQ(target->value.get(), ball);
  EXPECT_EQ(registrations(a), 0u);
  EXPECT_EQ(registrations(ball), 2u);
  EXPECT_EQ(stored("also"), ball);  // its snapshot still held it when the contact arrived
}

TEST_F(ContactListeningTest, DestroyedWatchedObjectOrMachineLeavesNothingRegistered) {
  watcher<TriggeTrigger2dEventKKK>("seen");
  start();
  engine().destroy(a);
  fsm->SendEvent("IDLE");
  fsm->SendEvent("WATCH");  // the variable still names a, which counts as absent
  EXPECT_EQ(registrations(b), 0u);
  target->set(b);
  EXPECT_EQ(registrations(b), 1u);
  engine().destroy(referee);
  frames(1);  // the machine leaves its state as it is freed
  EXPECT_EQ(registrations(b), 0u);
}

TEST_F(ContactListeningTest, CollisionKindsAndParticlesUseProxiesOfTheirOwnKind) {
  auto* hits = test::addAction<Collision2dEventkkk>(fsm, watch);
  hits->gameObject = {FsmOwnerDefault::Mode::Variable, FsmGameObject::of(target)};
  hits->storeCollider = FsmGameObject::of(var<Ref<GameObject>>(fsm, "hit"));
  auto* sparks = test::addAction<Collision2dEventkkk>(fsm, watch);
  sparks->gameObject = hits->gameObject;
  sparks->collision = Collision2DType::ParticleCollision;
  sparks->storeCollider = FsmGameObject::of(var<Ref<GameObject>>(fsm, "spark"));
  start();
  EXPECT_EQ(hits->cachedProxy()->kind, ContactKind2D::CollisionEnter);
  EXPECT_EQ(sparks->cachedProxy()->kind, ContactKind2D::Particle);
  Collision2D c;
  c.collider = ballCollider;
  c.gameObject = ball;
  c.contacts[0].normal = {0, 1};
  c.contactCount = 1;
  reportContact(*hits->cachedProxy(), ContactKind2D::CollisionEnter, contactOf(c));
  reportContact(*sparks->cachedProxy(), ContactKind2D::Particle, particleContactOf(b));
  EXPECT_EQ(stored("hit"), ball);
  EXPECT_EQ(stored("spark"), b);
}

}  // namespace
}  // namespace kestrane
