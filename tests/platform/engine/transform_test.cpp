// A transform stays finite whatever is written to it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/engine/engine.h"
#include "support/scene_builder.h"

namespace kestrane {
namespace {

using TransformTest = test::EngineTest;

// Each way in to a position, rotation or scale: a value that is not a finite number is dropped,
// the last finite pose stays, and one warning names the object however often it happens.
TEST_F(TransformTest, AWriteThatIsNotFiniteKeepsTheLastFinitePoseAndWarnsOnce) {
  struct Case {
    const char* name;
    std::function<void(Transform&)> write;
  };
  const Case cases[] = {
      {"local position", [](Transform& t) { t.setLocalPosition({NAN, 0, 0}); }},
      {"position", [](Transform& t) { t.setPosition({0, INFINITY, 0}); }},
      {"translation", [](Transform& t) { t.Translate({0, 0, -INFINITY}); }},
      {"local rotation", [](Transform& t) { t.setLocalRotation({0, 0, NAN, 1}); }},
      {"angles", [](Transform& t) { t.setEulerAngles({0, 0, NAN}); }},
      {"local scale", [](Transform& t) { t.setLocalScale({1, NAN, 1}); }},
  };
  GameObject* parent = test::object("Parent", nullptr, {1, 1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().log.clear();
    GameObject* o = test::object(std::string("Pin ") + c.name, parent, {2, 3, 4});
    Transform& t = o->transform();
    t.setLocalEulerAngles({0, 0, 30});
    t.setLocalScale({2, 2, 2});
    const Vector3 p = t.localPosition(), s = t.localScale();
    const Quaternion q = t.localRotation();
    c.write(t);
    c.write(t);
    EXPECT_EQ(t.localPosition(), p);
    EXPECT_EQ(t.localRotation(), q);
    EXPECT_EQ(t.localScale(), s);
    EXPECT_EQ(engine().log.count("Transform: Parent/Pin " + std::string(c.name) + " was given"), 1u);
    EXPECT_EQ(engine().log.entries().size(), 1u);
  }
}

}  // namespace
}  // namespace kestrane
