// The tag test, layers by name, and how content sees the components.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_writes.h"
#include "platform/fsm/tag_test.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/layers.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/polygon_collider2d.h"
#include "platform/physics2d/register.h"

namespace kestrane::test {
namespace {

using Helpers = PhysicsTest;

// An empty tag asks for nothing and passes even for null. A named tag must match exactly, case
// included, on an object that exists. No step runs between the destroy and the last check, so the
// match has to end as soon as destroy returns.
TEST_F(Helpers, TagTest) {
  GameObject* wall = object("Wall");
  wall->tag = "Wall";
  EXPECT_TRUE(TagTest("", wall));
  EXPECT_TRUE(TagTest("", nullptr));
  EXPECT_TRUE(TagTest("Wall", wall));
  EXPECT_FALSE(TagTest("wall", wall));
  EXPECT_FALSE(TagTest("Wall", nullptr));
  engine().destroy(wall);
  EXPECT_FALSE(TagTest("Wall", wall));
}

// An unknown name gives -1 and an unnamed layer an empty string. GetMask leaves unknown names out
// instead of shifting by -1: layers 0 and 8 make 1 + 256 = 257, and "Nowhere" adds no bit.
TEST_F(Helpers, LayersByName) {
  engine().settings.layers["Obstacle"] = 8;
  EXPECT_EQ(NameToLayer("Obstacle"), 8);
  EXPECT_EQ(NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(LayerToName(30), "");
  EXPECT_EQ(GetMask({"Default", "Obstacle", "Nowhere"}).value, (1u << 0) | (1u << 8));
}

// Reads fields as the content loader does, through the descriptions.
class FieldReader : public LoadContext {
 public:
  // Throwing abandons the load at the first bad field, which is what the rejection test below
  // catches.
  [[noreturn]] void fail(const std::string& expected) override { throw ContentError(expected); }
  void enter(const std::string&) override {}
  void enter(size_t) override {}
  void leave() override {}
  GameObject* resolvePath(const std::string&) override { throw ContentError("no paths here"); }
  // Every layer name counts as unknown here, while tags, sprites and audio clips of any name are
  // accepted, so fields can be read without a project behind them.
  int layerByName(const std::string&) override { return -1; }
  bool tagExists(const std::string&) override { return true; }
  bool spriteExists(const std::string&) override { return true; }
  bool audioExists(const std::string&) override { return true; }
  GameObject* currentObject() override { return nullptr; }
  // Runs the check on the spot, while add() is still loading, so the component is not yet on its
  // object.
  void defer(std::function<void()> check) override { check(); }

  template <class T>
  T* add(GameObject* o, const char* fields) {
    // The fields are read before the component is attached. If loading throws, the unique_ptr
    // frees the component and the object is left without it, so one object can serve several
    // failing loads.
    auto made = std::make_unique<T>();
    T* c = made.get();
    loadDescribed(c, c->type(), json::parse(fields), *this);
    return static_cast<T*>(o->AddComponent(std::move(made)));
  }
};

TEST_F(Helpers, DescriptionsReadContentFieldsAndTheDumpShowsState) {
  FieldReader r;
  GameObject* b = object("Ball", nullptr, {0, 3, 0});
  auto* rb = r.add<Rigidbody2D>(b, R"({"gravityScale": 0, "angularDrag": 0, "velocity": [2, 0], "angularVelocity": 90})");
  auto* circle = r.add<CircleCollider2D>(b, R"({"radius": 0.25, "sharedMaterial": {"friction": 0, "bounciness": 1}})");
  GameObject* ramp = object("Ramp");
  auto* poly = r.add<PolygonCollider2D>(ramp, R"({"isTrigger": true, "points": [[0, 0], [4, 0], [4, 1]]})");
  GameObject* line = object("Line");
  r.add<EdgeCollider2D>(line, R"({"offset": [0, -1], "points": [[-5, 0], [5, 0]]})");
  GameObject* crate = object("Crate", nullptr, {20, 0, 0});
  auto* crateBody = r.add<Rigidbody2D>(crate, R"({"isKinematic": true})");
  r.add<BoxCollider2D>(crate, R"({"size": [2, 1]})");

  EXPECT_EQ(circle->sharedMaterial, (PhysicsMaterial2D{0, 1}));
  EXPECT_EQ(poly->points.size(), 3u);
  // At 0.02 s a step this is half a second: at 2 units per second the ball goes from x = 0 to x =
  // 1, and without gravity it stays at y = 3. The ramp also spans x = 1, but its top is at y = 1
  // or lower, so the ray from above meets the ball first.
  steps(25);
  EXPECT_EQ(crateBody->bodyType, RigidbodyType2D::Kinematic);
  EXPECT_EQ(Physics2D::Raycast({1, 5}, {0, -1}).gameObject(), b);  // it moved half a unit a second
  EXPECT_EQ(Physics2D::Raycast({-4, 5}, {0, -1}).gameObject(), line);
  EXPECT_EQ(Physics2D::Raycast({20, 5}, {0, -1}).gameObject(), crate);

  json dump = rb->type().dump(rb);
  expectNear(b->transform().position().xy(), {1, 3});
  EXPECT_EQ(dump["velocity"], json::array({2, 0}));
  EXPECT_EQ(dump["angularVelocity"], 90);
  EXPECT_EQ(dump["isKinematic"], false);
  EXPECT_EQ(dump["bodyType"], "Dynamic");
  EXPECT_EQ(crateBody->type().dump(crateBody)["isKinematic"], true);
  json rampDump = poly->type().dump(poly);
  EXPECT_EQ(rampDump["type"], "PolygonCollider2D");
  // Points are dumped in the same nested array form that content is written in.
  EXPECT_EQ(rampDump["points"], json::parse("[[0, 0], [4, 0], [4, 1]]"));
  EXPECT_EQ(rampDump["isTrigger"], true);
  // The ramp's content named no material, so the dump shows the default values.
  EXPECT_EQ(rampDump["sharedMaterial"], json::parse(R"({"friction": 0.4, "bounciness": 0})"));
}

// bodyType and isKinematic agree from the moment they load, so that a body authored Kinematic
// reads so at once and turns Dynamic when false is written before its first step, in code or by
// name.
TEST_F(Helpers, AuthoredKinematicBodiesReadKinematicAndTakeAFalseWrittenBeforeTheirFirstStep) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody2D&)> writeFalse;
  };
  const Case cases[] = {
      {"in code", [](Rigidbody2D& rb) { rb.isKinematic = false; }},
      {"by name",
       [](Rigidbody2D& rb) {
         const FieldInfo* f = rb.type().findField("isKinematic");
         // A failed assertion leaves only this lambda; the checks in the loop below still run.
         ASSERT_TRUE(f);
         const bool no = false;
         // The codec takes untyped pointers, so the value must be a bool like the field's own. The
         // write goes straight to the field's address, and fieldWritten then tells the component
         // of it.
         dynamic_cast<const WrappedFieldCodec&>(*f->codec).write(f->address(&rb), &no);
         fieldWritten(rb);
       }},
  };
  FieldReader r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = object(std::string("Crate ") + c.name, nullptr, {0, 3, 0});
    auto* rb = r.add<Rigidbody2D>(o, R"({"bodyType": "Kinematic"})");
    r.add<BoxCollider2D>(o, R"({"size": [1, 1]})");
    EXPECT_TRUE(rb->isKinematic);
    c.writeFalse(*rb);
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Dynamic);
    // Ten steps also show that the first step does not bring the authored Kinematic back.
    steps(10);
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_LT(o->transform().position().y, 3.0f) << "it falls";
    // Both cases build their crate at the same place, so the first must be gone before the second
    // is made.
    engine().destroy(o);
    steps(1);
  }
}

TEST_F(Helpers, BadFieldValuesAreRejected) {
  FieldReader r;
  GameObject* o = object("X");
  EXPECT_THROW(r.add<PolygonCollider2D>(o, R"({"points": [[0, 0], [1]]})"), ContentError);
  EXPECT_THROW(r.add<PolygonCollider2D>(o, R"({"points": {"x": 1}})"), ContentError);
  EXPECT_THROW(r.add<CircleCollider2D>(o, R"({"sharedMaterial": {"grip": 1}})"), ContentError);
  EXPECT_THROW(r.add<CircleCollider2D>(o, R"({"sharedMaterial": 3})"), ContentError);
  EXPECT_THROW(r.add<Rigidbody2D>(o, R"({"bodyType": "Floating"})"), ContentError);
  // An explicit null is no error: it leaves the default material.
  EXPECT_EQ(r.add<CircleCollider2D>(o, R"({"sharedMaterial": null})")->sharedMaterial, PhysicsMaterial2D{});
  // The base describes the fields every collider shares, and content cannot place it.
  registerPhysics2dTypes();
  const TypeInfo* base = TypeRegistry::instance().find("Collider2D");
  ASSERT_TRUE(base);
  EXPECT_FALSE(base->create);
  EXPECT_TRUE(TypeRegistry::instance().find("EdgeCollider2D")->isA(*base));
}

}  // namespace
}  // namespace kestrane::test
