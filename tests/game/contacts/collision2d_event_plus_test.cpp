// 3D collision events filtered by tag and layer: which parties count under each option, what is
// stored, and that only 3D contacts of the asked kind reach the action.
#include <gtest/gtest.h>

#include "game/contacts/collision2d_event_plus.h"
#include "game/machine_fixture.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

namespace kestrane {
namespace {

using Options = Collision2DEventPlus::Options;

// Drives one Collision2DEventPlus action with 3D contacts and checks what it sends and stores. The
// fixture gives a crate a machine whose HIT event leads back to the same state, so the action goes
// on listening after a hit. A test sets the action's fields, calls start(), then hands in contacts
// through tell() or tellParticle(), and reads the outcome from events, stored and storedForce. The
// scene fixture further down replaces the handmade records with stepped physics, to show which
// object supplies the tag and layer and which one is stored.
class Collision2DEventPlusTest : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    crate = test::object("Crate");
    crate->AddComponent<BoxCollider>();
    fsm = machine(crate, "Hits");
    listen = fsm->addState("Listen");
    fsm->addTransition(listen, "HIT", listen);
    action = test::addAction<Collision2DEventPlus>(fsm, listen);
    stored = var<Ref<GameObject>>(fsm, "stored");
    // A speed is never negative, so -1 means "not written" and stays distinct from a stored 0,
    // which the particle test expects.
    storedForce = var<float>(fsm, "storedForce", -1);
    action->sendEvent = FsmEvent::named("HIT");
    action->storeCollideObject = FsmGameObject::of(stored);
    action->storeForce = FsmFloat::of(storedForce);
    // The trace text is ignored: whatever the engine traces adds one, so a test that causes other
    // trace output changes its own count.
    engine().trace = [this](const std::string&) { ++events; };
  }
  void start() {
    commit();
    fsm->begin();
  }
  // An object with a 3D collider, as the other party of a record.
  GameObject* party(const std::string& name, const std::string& tag, int layer) {
    GameObject* o = test::object(name);
    o->tag = tag;
    o->layer = layer;
    o->AddComponent<SphereCollider>();
    return o;
  }
  // Hands the machine a 3D contact of its own object, as the physics layer does.
  void tell(ContactKind3D k, const Collision& c) { fsm->OnContact(ContactEvent::of(k, contactOf(c))); }
  // Builds the contact from the object alone, without a Collision record, so it can also be used
  // for an object that has no collider.
  void tellParticle(GameObject* other) {
    const Contact3D c = particleContact3DOf(other);
    fsm->OnContact(ContactEvent::of(ContactKind3D::Particle, c));
  }
  // The relative velocity defaults to zero, so pass one where the stored force matters. The other
  // object needs a 3D collider for the record to name one; party() sees to that.
  static Collision record(GameObject* other, Vector3 relative = {}) {
    Collision c;
    c.collider = other->GetComponent<Collider>();
    c.gameObject = other;
    c.relativeVelocity = relative;
    return c;
  }
  GameObject* crate = nullptr;
  Fsm* fsm = nullptr;
  FsmState* listen = nullptr;
  Collision2DEventPlus* action = nullptr;
  Variable<Ref<GameObject>>* stored = nullptr;
  Variable<float>* storedForce = nullptr;
  int events = 0;
};

// The tag and option stay as the action starts out with them. Neither the "Untagged" party nor the
// tagged one gets through, and stored keeps its null.
TEST_F(Collision2DEventPlusTest, AfterAResetNothingCountsUntilTheContentGivesATag) {
  GameObject* untagged = party("Plain", "Untagged", 0);
  GameObject* wall = party("Wall", "Wall", 0);
  start();
  tell(ContactKind3D::CollisionEnter, record(untagged));
  tell(ContactKind3D::CollisionEnter, record(wall));
  EXPECT_EQ(events, 0);
  EXPECT_EQ(stored->value.get(), nullptr);
}

struct OptionCase {
  Options options;
  const char* tag;  // the party's
  int layer;        // the party's
  bool counts;
};

class OptionTable : public Collision2DEventPlusTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionTable, ThePartyCountsAsTheOptionSays) {
  const OptionCase& c = GetParam();
  action->options = c.options;
  action->collideTag = std::string("Wall");
  action->collideLayer = 8;
  GameObject* other = party("Other", c.tag, c.layer);
  start();
  // The length of (3, 0, 4) is 5; leaving z out would give 3.
  tell(ContactKind3D::CollisionEnter, record(other, {3, 0, 4}));
  EXPECT_EQ(events, c.counts ? 1 : 0);
  EXPECT_EQ(stored->value.get(), c.counts ? other : nullptr);
  EXPECT_FLOAT_EQ(storedForce->value, c.counts ? 5.0f : -1.0f);  // z counts in the speed
}

// The filter is tag "Wall" and layer 8 in each row. The single-criterion options get one party
// with only the tag right and one with only the layer right, so reading the wrong field flips both
// results. In the last row tag and layer both match, yet the option value 4 must let nothing
// through.
INSTANTIATE_TEST_SUITE_P(Options, OptionTable,
                         ::testing::Values(OptionCase{Options::ColliderOnly, "Wall", 3, true},
                                           OptionCase{Options::ColliderOnly, "Floor", 8, false},
                                           OptionCase{Options::LayerOnly, "Floor", 8, true},
                                           OptionCase{Options::LayerOnly, "Wall", 3, false},
                                           OptionCase{Options::ColliderOrLayer, "Wall", 3, true},
                                           OptionCase{Options::ColliderOrLayer, "Floor", 8, true},
                                           OptionCase{Options::ColliderOrLayer, "Floor", 3, false},
                                           OptionCase{Options::ColliderAndLayer, "Wall", 8, true},
                                           OptionCase{Options::ColliderAndLayer, "Wall", 3, false},
                                           OptionCase{Options::ColliderAndLayer, "Floor", 8, false},
                                           OptionCase{static_cast<Options>(4), "Wall", 8, false}));

// collideLayer is left unset, which has to mean layer 0 and not "any layer". The party on layer 1
// goes first, so the step from 0 to 1 can only come from the party on layer 0.
TEST_F(Collision2DEventPlusTest, LayerOnlyWithNoLayerCountsLayerZero) {
  action->options = Options::LayerOnly;
  GameObject* onZero = party("Zero", "Untagged", 0);
  GameObject* onOne = party("One", "Untagged", 1);
  start();
  tell(ContactKind3D::CollisionEnter, record(onOne));
  EXPECT_EQ(events, 0);
  tell(ContactKind3D::CollisionEnter, record(onZero));
  EXPECT_EQ(events, 1);
}

// The wall passes the tag filter throughout, so the kind of contact is the only thing that can
// reject it.
TEST_F(Collision2DEventPlusTest, OnlyTheKindAskedForCounts) {
  action->collision = Collision3DType::CollisionStay;
  action->collideTag = std::string("Wall");
  GameObject* wall = party("Wall", "Wall", 0);
  start();
  tell(ContactKind3D::CollisionEnter, record(wall));
  tell(ContactKind3D::CollisionExit, record(wall));
  tellParticle(wall);
  EXPECT_EQ(events, 0);
  tell(ContactKind3D::CollisionStay, record(wall));
  EXPECT_EQ(events, 1);
}

// Each rejected party lacks one thing: Layered has the layer but not the tag, Bare has both but no
// collider. Target has all three and counts. Its force is written as 0, replacing the initial -1.
TEST_F(Collision2DEventPlusTest, ParticlesNeedTheTagAlsoUnderLayerOnlyAndAColliderToCountAtAll) {
  action->collision = Collision3DType::ParticleCollision;
  action->options = Options::LayerOnly;
  action->collideTag = std::string("Target");
  action->collideLayer = 9;
  GameObject* layered = party("Layered", "Untagged", 9);
  GameObject* target = party("Target", "Target", 9);
  GameObject* bare = test::object("Bare");  // tag and layer right, but no 3D collider
  bare->tag = "Target";
  bare->layer = 9;
  start();
  tellParticle(layered);
  tellParticle(bare);
  EXPECT_EQ(events, 0);
  tellParticle(target);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(stored->value.get(), target);
  EXPECT_EQ(storedForce->value, 0);
}

// Real contacts from here on: a crate falls on a cart whose collider sits on a child.
class Collision2DEventPlusScene : public Collision2DEventPlusTest {
 protected:
  void SetUp() override {
    Collision2DEventPlusTest::SetUp();
    crate->transform().setPosition({0, 2, 0});
    crate->AddComponent<Rigidbody>();
    cart = test::object("Cart");
    cart->tag = "Cart";
    // Kinematic, so the cart stays in place instead of falling along with the crate.
    cart->AddComponent<Rigidbody>()->isKinematic = true;
    // The box is 1 high and centred 0.5 below the cart, so its top is level with the cart's
    // origin, 2 below the crate's starting centre. Cart and deck carry different tags to show
    // which of them the filter reads.
    deck = test::object("Deck", cart, {0, -0.5f, 0});
    deck->tag = "Deck";
    deck->layer = 8;
    deck->AddComponent<BoxCollider>()->size = {6, 1, 6};
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine().step(engine().settings.fixedDeltaTime);
  }
  GameObject* cart = nullptr;
  GameObject* deck = nullptr;
};

// Only the deck has the tag and layer asked for, yet the stored object is the cart, which holds
// the Rigidbody. The count stays at 1 over the 60 steps because the landing is reported once, not
// on each step the crate rests there.
TEST_F(Collision2DEventPlusScene, TagAndLayerComeFromTheChildAndTheStoredObjectIsTheBodys) {
  action->options = Options::ColliderAndLayer;
  action->collideTag = std::string("Deck");
  action->collideLayer = 8;
  start();
  steps(60);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(stored->value.get(), cart);
  EXPECT_GT(storedForce->value, 1.0f);
}

TEST_F(Collision2DEventPlusScene, TwoDimensionalContactsNeverReachIt) {
  action->options = Options::LayerOnly;
  // Layer 0 also leaves out the deck, which is on layer 8.
  action->collideLayer = 0;
  crate->transform().setPosition({0, 30, 0});  // far above the deck: no 3D contact
  crate->AddComponent<CircleCollider2D>();
  GameObject* ledge = test::object("Ledge", nullptr, {0, 29.5f, 0});
  ledge->AddComponent<BoxCollider2D>()->size = {6, 0.5f};
  start();
  steps(10);
  EXPECT_EQ(events, 0);
}

TEST_F(Collision2DEventPlusScene, AHandlerThatDestroysTheOtherPartyEndsItsReports) {
  action->collision = Collision3DType::CollisionStay;
  action->options = Options::ColliderOnly;
  action->collideTag = std::string("Deck");
  FsmState* smash = fsm->addState("Smash");
  // The fixture's HIT loop back to Listen has to go, or two transitions would compete for the same
  // event.
  listen->transitions.clear();
  fsm->addTransition(listen, "HIT", smash);
  struct Destroy : FsmStateAction {
    GameObject* victim = nullptr;
    void OnEnter() override { engine().destroy(victim); }
  };
  fsm->addAction<Destroy>(smash)->victim = cart;
  // A Ref turns null once its object is destroyed, so it can be checked afterwards, unlike the raw
  // cart pointer.
  const Ref<GameObject> gone = cart;
  start();
  steps(60);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(gone.get(), nullptr);
  EXPECT_LT(crate->transform().position().y, 0.0f);  // the deck went with the cart: the crate falls on
}

}  // namespace
}  // namespace kestrane
