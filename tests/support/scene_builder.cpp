/*
 * Resets the engine both before and after a test, so neither leftovers nor a test's own objects
 * carry over. Positions are local, thus relative to any parent given.
 */
#include "support/scene_builder.h"

namespace kestrane::test {

void EngineTest::SetUp() { engine().reset(); }
void EngineTest::TearDown() { engine().reset(); }

void EngineTest::frames(int n) {
  for (int i = 0; i < n; ++i) engine().step();
}

GameObject* object(const std::string& name, GameObject* parent, Vector3 position) {
  GameObject* o = engine().createObject(name, parent);
  o->transform().setLocalPosition(position);
  return o;
}

std::string scenePath(const std::string& relative) { return std::string(KESTRANE_TEST_SCENES) + "/" + relative; }

}  // namespace kestrane::test
