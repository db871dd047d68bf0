#pragma once
// Machines built in code the way content builds them: staged, so that each is prepared once it
// is complete, then entered at the first frame (or by hand with begin()).
#include <string>

#include "platform/fsm/fsm.h"
#include "platform/physics2d/rigidbody2d.h"
#include "support/scene_builder.h"

namespace kestrane::test {

class MachineFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine().settings.gravity = {0, 0};
    engine().beginStaging();
  }
  // Puts the staged objects in the scene: machines are prepared (Awake).
  void commit() {
    engine().endStaging();
    engine().commitStaged();
  }
  void frames(int n) {
    commit();
    EngineTest::frames(n);
  }
  static Fsm* machine(GameObject* o, const std::string& name = "Motion") {
    Fsm* fsm = o->AddComponent<Fsm>();
    fsm->name = name;
    return fsm;
  }
  template <class T>
  static Variable<T>* var(Fsm* fsm, const std::string& name, T value = T{}) {
    return fsm->variables.add<T>(name, value);
  }
  static Rigidbody2D* body(GameObject* o, Vector2 velocity = {}) {
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->velocity = velocity;
    return rb;
  }
};

// A content-built action: reset, then given its values.
template <class A>
A* addAction(Fsm* fsm, FsmState* s) {
  A* a = fsm->addAction<A>(s);
  a->Reset();
  return a;
}

}  // namespace kestrane::test
