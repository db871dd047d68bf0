#pragma once
// Small scenes for the 2D physics tests: balls, boxes and a component that writes down every
// contact its object hears of.
#include <functional>
#include <string>
#include <vector>

#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/contact.h"
#include "platform/physics2d/rigidbody2d.h"
#include "support/scene_builder.h"

namespace kestrane::test {

struct HeardContact {
  std::string receiver;     // object the listener sits on
  std::string kind;         // "CollisionEnter", "TriggerStay", ...
  std::string collider;     // object of the other collider
  std::string otherObject;  // the record's other object (collisions)
  Vector2 normal;           // first contact point's, when there is one
  Vector2 relativeVelocity;
  size_t points = 0;
  int64_t frame = 0;
  bool namesDestroyed = false;  // the receiver, the other collider or the other object was gone
};

class ContactLog : public Component, public ContactListener2D {
 public:
  std::vector<HeardContact>* out = nullptr;
  // Runs after each contact is written down, to change the world from inside a handler.
  std::function<void(const HeardContact&, Collider2D* other)> then;

  void OnCollisionEnter2D(const Collision2D& c) override { collision("CollisionEnter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { collision("CollisionStay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { collision("CollisionExit", c); }
  void OnTriggerEnter2D(Collider2D* c) override { trigger("TriggerEnter", c); }
  void OnTriggerStay2D(Collider2D* c) override { trigger("TriggerStay", c); }
  void OnTriggerExit2D(Collider2D* c) override { trigger("TriggerExit", c); }

 private:
  void collision(const char* kind, const Collision2D& c);
  void trigger(const char* kind, Collider2D* c);
  void write(HeardContact h, Collider2D* other);
};

class PhysicsTest : public EngineTest {
 protected:
  // Physics steps, one per frame.
  void steps(int n);
  std::vector<HeardContact> heard;
  ContactLog* listen(GameObject* o);
  // Entries of `heard` with this receiver and kind.
  size_t count(const std::string& receiver, const std::string& kind) const;
  const HeardContact* first(const std::string& receiver, const std::string& kind) const;
};

GameObject* ball(const std::string& name, Vector2 at, float radius = 0.5f, bool body = true);
GameObject* box(const std::string& name, Vector2 at, Vector2 size, bool body = false);

void expectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-4f);

}  // namespace kestrane::test
