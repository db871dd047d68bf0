/*
 * Drives the engine in fixed steps and turns the contacts it reports into plain records that tests
 * can search. A ContactLog added by listen() points at the fixture's `heard`; each callback fills
 * in what its kind of contact carries, and write() completes the record and appends it. Names are
 * copied as text, so records stay readable after their objects are destroyed. Call listen() before
 * the steps whose contacts matter, then look them up with count() and first().
 */
#include "physics_fixture.h"

#include "platform/engine/engine.h"

namespace kestrane::test {

void ContactLog::collision(const char* kind, const Collision2D& c) {
  HeardContact h;
  h.kind = kind;
  h.otherObject = c.gameObject ? c.gameObject->name : "";
  h.namesDestroyed = !c.gameObject || !c.gameObject->alive() || (c.rigidbody && !c.rigidbody->alive());
  h.relativeVelocity = c.relativeVelocity;
  h.points = c.contactCount;
  if (c.contactCount > 0) h.normal = c.contacts[0].normal;
  write(h, c.collider);
}

void ContactLog::trigger(const char* kind, Collider2D* c) {
  HeardContact h;
  h.kind = kind;
  write(h, c);
}

void ContactLog::write(HeardContact h, Collider2D* other) {
  h.receiver = gameObject().name;
  // Keeps what collision() already found about the other object and adds the receiver and the
  // other collider.
  h.namesDestroyed = h.namesDestroyed || !alive() || !gameObject().alive() || !other || !other->alive() ||
                     !other->gameObject().alive();
  h.collider = other ? other->gameObject().name : "";
  h.frame = engine().time.frameCount;
  // Recorded before `then` runs, so a handler that changes the world finds this contact already in
  // the list. The handler gets the local copy, which stays valid if the list grows meanwhile.
  if (out) out->push_back(h);
  if (then) then(h, other);
}

void PhysicsTest::steps(int n) {
  for (int i = 0; i < n; ++i) engine().step(engine().settings.fixedDeltaTime);
}

ContactLog* PhysicsTest::listen(GameObject* o) {
  auto* l = o->AddComponent<ContactLog>();
  l->out = &heard;
  return l;
}

size_t PhysicsTest::count(const std::string& receiver, const std::string& kind) const {
  size_t n = 0;
  for (const HeardContact& h : heard)
    if (h.receiver == receiver && h.kind == kind) ++n;
  return n;
}

// Points into `heard`, so the result may dangle once more contacts are recorded or the list is
// cleared.
const HeardContact* PhysicsTest::first(const std::string& receiver, const std::string& kind) const {
  for (const HeardContact& h : heard)
    if (h.receiver == receiver && h.kind == kind) return &h;
  return nullptr;
}

GameObject* ball(const std::string& name, Vector2 at, float radius, bool body) {
  GameObject* o = object(name, nullptr, at);
  if (body) o->AddComponent<Rigidbody2D>();
  o->AddComponent<CircleCollider2D>()->radius = radius;
  return o;
}

GameObject* box(const std::string& name, Vector2 at, Vector2 size, bool body) {
  GameObject* o = object(name, nullptr, at);
  if (body) o->AddComponent<Rigidbody2D>();
  o->AddComponent<BoxCollider2D>()->size = size;
  return o;
}

void expectNear(Vector2 actual, Vector2 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace kestrane::test
