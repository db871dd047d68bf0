/*
 * Builds the floor and crate that the 3D physics tests share, and counts what a recorder heard.
 */
#include "physics3d_fixture.h"

namespace kestrane::test {

KESTRANE_DESCRIBE(Recorder3D, Component) { return b.base(Component::Type()).build(); }

int Recorder3D::count(const std::string& kind) const {
  int n = 0;
  // Kinds must match exactly, so "enter" doesn't count "trigger enter".
  for (const Heard3D& h : heard) n += h.kind == kind;
  return n;
}

GameObject* floor3D(const std::string& name) {
  GameObject* f = object(name, nullptr, {0, -0.5f, 0});
  // Height 1 around a centre at -0.5 puts the top at 0.
  f->AddComponent<BoxCollider>()->size = {20, 1, 4};
  return f;
}

GameObject* crate(const std::string& name, Vector3 at) {
  GameObject* c = object(name, nullptr, at);
  c->AddComponent<Rigidbody>();
  c->AddComponent<BoxCollider>();
  return c;
}

}  // namespace kestrane::test
