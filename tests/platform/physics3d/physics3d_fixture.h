#pragma once
// A recording 3D contact listener and the shapes the 3D physics tests are built from.
#include <string>
#include <vector>

#include "platform/physics3d/collider.h"
#include "platform/physics3d/contact3d.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"
#include "support/scene_builder.h"

namespace kestrane::test {

struct Heard3D {
  std::string kind;   // "enter", "stay", "exit", "trigger enter", ..., "particle"
  std::string other;  // name of the reported other object
  Collision record;
};

class Recorder3D : public Component, public ContactListener3D {
  KESTRANE_TYPE(Recorder3D)
 public:
  std::vector<Heard3D> heard;
  int count(const std::string& kind) const;
  void OnCollisionEnter(const Collision& c) override { add("enter", c); }
  void OnCollisionStay(const Collision& c) override { add("stay", c); }
  void OnCollisionExit(const Collision& c) override { add("exit", c); }
  void OnTriggerEnter(Collider* c) override { heard.push_back({"trigger enter", c->gameObject().name, {}}); }
  void OnTriggerStay(Collider* c) override { heard.push_back({"trigger stay", c->gameObject().name, {}}); }
  void OnTriggerExit(Collider* c) override { heard.push_back({"trigger exit", c->gameObject().name, {}}); }
  void OnParticleCollision3D(GameObject* o) override { heard.push_back({"particle", o->name, {}}); }

 private:
  void add(const char* kind, const Collision& c) { heard.push_back({kind, c.gameObject->name, c}); }
};

// A static floor 20 wide whose top is at y = 0.
GameObject* floor3D(const std::string& name = "Floor");
// A dynamic 1 x 1 x 1 crate at `at`.
GameObject* crate(const std::string& name, Vector3 at);

}  // namespace kestrane::test
