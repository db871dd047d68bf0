// Switching colliders by kind, directly, all at once, on descendants, and bodies to kinematic.
#include <gtest/gtest.h>

#include "game/actions/enable_collider2d.h"
#include "game/machine_fixture.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/polygon_collider2d.h"

namespace kestrane {
namespace {

using Sel = EnableCollider2D::Selection;

// Builds a Bumper with a box, a circle and a polygon collider, an active child and grandchild with
// a box apiece, and an inactive child with one more. The same object carries a machine whose Go
// state holds the action, preset to switch off. Tests fill in the action's fields, run a frame to
// enter Go, and read the enabled flags. A second entry, made by enterAgain, shows what the first
// one left behind in the action's own fields.
class EnableColliders : public test::MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    bumper = test::object("Bumper");
    box = bumper->AddComponent<BoxCollider2D>();
    circle = bumper->AddComponent<CircleCollider2D>();
    poly = bumper->AddComponent<PolygonCollider2D>();
    GameObject* child = test::object("Child", bumper);
    childBox = child->AddComponent<BoxCollider2D>();
    GameObject* grandchild = test::object("Deep", child);
    deepBox = grandchild->AddComponent<BoxCollider2D>();
    GameObject* off = test::object("Off", bumper);
    offBox = off->AddComponent<BoxCollider2D>();
    off->SetActive(false);
    fsm = machine(bumper, "Switch");
    go = fsm->addState("Go");
    fsm->addState("Rest");
    fsm->addGlobalTransition("GO", go);
    fsm->addGlobalTransition("REST", fsm->findState("Rest"));
    action = test::addAction<EnableCollider2D>(fsm, go);
    action->gameObject = FsmOwnerDefault::owner();
    action->enable = false;
  }
  // Leaves for Rest first, so that GO enters the state anew and the action's entry runs again with
  // whatever fields were changed since.
  void enterAgain() {
    fsm->SendEvent("REST");
    fsm->SendEvent("GO");
  }
  GameObject* bumper;
  BoxCollider2D *box, *childBox, *deepBox, *offBox;
  CircleCollider2D* circle;
  PolygonCollider2D* poly;
  Fsm* fsm;
  FsmState* go;
  EnableCollider2D* action;
};

TEST_F(EnableColliders, AKindSwitchesOnlyThatKindOnTheObject) {
  action->colliderSelect = Sel::Box;
  frames(1);
  EXPECT_FALSE(box->enabled);
  EXPECT_TRUE(circle->enabled && poly->enabled && childBox->enabled);
  EXPECT_EQ(action->colliderSelect, Sel::Box) << "the selection stays without a component";
  EXPECT_TRUE(action->Finished());
}

// The first entry switches the box by kind and the circle by reference, then drops the selection
// to None. Both are turned back on by hand, so the second entry shows what is left to act on: the
// circle goes off again and the box stays on.
TEST_F(EnableColliders, AKindAndAComponentBothSwitchOnceThenOnlyTheComponent) {
  action->colliderSelect = Sel::Box;
  action->component = circle;
  frames(1);
  EXPECT_FALSE(box->enabled);
  EXPECT_FALSE(circle->enabled);
  EXPECT_EQ(action->colliderSelect, Sel::None);
  box->setEnabled(true);
  circle->setEnabled(true);
  enterAgain();
  EXPECT_TRUE(box->enabled);
  EXPECT_FALSE(circle->enabled);
}

// The component is a child's box, outside the object's own colliders, so a direct switch would
// show up as childBox going off.
TEST_F(EnableColliders, AllCollidersClearTheSelectionAndNeverTouchTheComponent) {
  action->colliderSelect = Sel::Polygon;
  action->allCollider = true;
  action->component = childBox;
  frames(1);
  EXPECT_FALSE(box->enabled || circle->enabled || poly->enabled);
  EXPECT_TRUE(childBox->enabled);
  EXPECT_EQ(action->colliderSelect, Sel::None);
}

// offBox sits on an inactive object and keeps its flag; the circle staying on shows that the kind
// still filters.
TEST_F(EnableColliders, ChildrenAreReachedAtAnyDepthButOnlyWhenActive) {
  action->colliderSelect = Sel::Box;
  action->inclChildren = true;
  frames(1);
  EXPECT_FALSE(box->enabled || childBox->enabled || deepBox->enabled);
  EXPECT_TRUE(offBox->enabled);
  EXPECT_TRUE(circle->enabled);
}

// Here enable means kinematic, so true takes the body out of dynamic simulation. No component is
// set, so the selection survives for the second entry, which clears the flag.
TEST_F(EnableColliders, RigidbodyModeWritesEnableIntoTheKinematicFlag) {
  Rigidbody2D* rb = body(bumper);
  action->colliderSelect = Sel::Rigidbody;
  action->enable = true;
  frames(1);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_TRUE(box->enabled) << "colliders keep their flags";
  action->enable = false;
  enterAgain();
  EXPECT_FALSE(rb->isKinematic);
}

// The component itself is still switched; the child filter needs a kind, and without one it logs a
// single warning.
TEST_F(EnableColliders, TheDirectComponentWithChildrenWarnsAndChangesNoChild) {
  action->component = box;
  action->inclChildren = true;
  frames(1);
  EXPECT_FALSE(box->enabled);
  EXPECT_TRUE(childBox->enabled && deepBox->enabled);
  EXPECT_EQ(engine().log.count("Please select type for child filter !!!"), 1u);
}

// Two separate failures: first a valid object with neither kind nor component, then no object at
// all.
TEST_F(EnableColliders, NothingChosenOrNoObjectWarnsAndDoesNotFinish) {
  frames(1);
  EXPECT_TRUE(engine().log.contains("Bumper !!! Check your setup "));
  EXPECT_FALSE(action->Finished());
  action->gameObject = {};
  enterAgain();
  EXPECT_TRUE(engine().log.contains("missing gameObject: "));
  EXPECT_FALSE(action->Finished());
  EXPECT_TRUE(box->enabled && circle->enabled && poly->enabled);
}

}  // namespace
}  // namespace kestrane
