#pragma once
// The 3D physics system: one Bullet world, built when the first body or collider needs it,
// stepped by the engine, brought in line with the scene before every step. Game code never runs
// while Bullet is stepping, so every change the game makes is applied by sync() at a moment
// when the world may change.
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics3d/contact_dispatch3d.h"
#include "platform/physics3d/shape3d.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionShape;

namespace kestrane {

class Rigidbody;
class Collider;

// Something moved in every 3D step once the bodies have moved and their contacts are known (a
// particle system): what it hits it records with the world's contacts(), which are told once
// every follower has moved. It keeps the world built while it is registered.
class Physics3DFollower {
 public:
  virtual void followStep(float dt) = 0;

 protected:
  ~Physics3DFollower() = default;
};

class Physics3DWorld : public EngineSystem {
 public:
  // Made on first use and registered with the engine; never freed, so that components freed at
  // program exit still find it.
  static Physics3DWorld& instance();

  Vector3 gravity{0, -9.81f, 0};

  void simulate(float dt) override;
  void beforeFree() override;
  void clear() override;

  void sync();
  // Null until something physical exists.
  btDiscreteDynamicsWorld* world() const { return world_.get(); }

  void add(Rigidbody& rb);
  void add(Collider& c);
  void add(Physics3DFollower& f);
  // From destructors: drops every trace of the component.
  void forget(Rigidbody& rb);
  void forget(Collider& c);
  void forget(Physics3DFollower& f);

  // The Rigidbody on the object or its nearest ancestor with one (destroyed ones skipped).
  static Rigidbody* bodyFor(const GameObject& o);
  // The collider a Bullet object and compound child index stand for, or null.
  static Collider* colliderOf(const void* collisionObject, int childIndex);

  ContactDispatch3D& contacts() { return contacts_; }
  const std::vector<Collider*>& colliders() const { return colliders_; }
  // In the order they joined, which is the order they move in.
  const std::vector<Physics3DFollower*>& followers() const { return followers_; }

 private:
  Physics3DWorld() = default;
  ~Physics3DWorld() override;
  void ensureWorld();
  void createBody(Rigidbody& rb);
  void destroyBody(Rigidbody& rb);
  void pushBodyState(Rigidbody& rb);
  void pushBodyPose(Rigidbody& rb);
  void applyMass(Rigidbody& rb);
  void rebuildCompound(Rigidbody& rb);
  void syncCollider(Collider& c);
  void buildShape(Collider& c, const Shape3D& spec);
  void attach(Collider& c, Rigidbody* rb, Rigidbody* owner);
  void detach(Collider& c);
  void placeOwnObject(Collider& c);
  void pullBodies();
  void purgeDestroyed();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btCollisionShape> empty_;  // the shape of a body without colliders
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Physics3DFollower*> followers_;
  ContactDispatch3D contacts_;
};

}  // namespace kestrane
