/*
 * Keeps one Bullet world in line with the game's bodies and colliders. In each step sync()
 * compares the components' fields with the values kept in their links and passes the differences
 * to Bullet; after Bullet has stepped, pullBodies() writes the results back, and contacts,
 * followers and particle hits follow in that order. Solid colliders that belong to a body become
 * part of its shape, while static colliders and triggers get collision objects of their own.
 * Links, Bullet objects and lists refer to each other by raw pointers, so whatever goes away must
 * first be taken out through detach() or destroyBody().
 */
#include "platform/physics3d/physics3d_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/structure_changes.h"
#include "platform/engine/transform_key.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

namespace kestrane {

namespace {

// What a Bullet object's user index says its user pointer is.
enum Owner : int { kBody = 1, kCollider = 2 };

btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 toVector(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion toQuaternion(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform toBt(const Pose3D& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }

Pose3D worldPose(const Transform& t) { return {t.position(), t.rotation()}; }

// Near 1 or -1 for equal rotations, because q and -q turn the same way; callers compare the
// absolute value.
float quaternionDot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The collider's id rides on the Bullet object that stands for it alone, so that reading a
// contact needs no look at the collider itself.
void nameCollider(btCollisionObject& o, const Collider& c) {
  // The first user index already holds the Owner tag, so the id takes the second and third.
  o.setUserIndex2(static_cast<int>(c.id().index));
  o.setUserIndex3(static_cast<int>(c.id().generation));
}

// Met by a collider on the body's own object with its centre at zero: attach() gives it the
// identity rotation directly instead of computing one.
bool isIdentity(const Pose3D& p) { return p.position == Vector3{} && p.rotation == Quaternion::identity(); }

bool wantsBody(const Rigidbody& rb) { return rb.alive() && rb.isActiveAndEnabled(); }

// Materials mix as the mean of the two surfaces, read from the very colliders that touch.
bool mixMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
  // The index is the child's place in a compound, which colliderOf() needs when the Bullet object
  // stands for a whole body. If either side has no collider, the point keeps the values Bullet
  // combined itself.
  const Collider* c0 = Physics3DWorld::colliderOf(w0->getCollisionObject(), index0);
  const Collider* c1 = Physics3DWorld::colliderOf(w1->getCollisionObject(), index1);
  if (!c0 || !c1) return false;
  // Frictions of 0.6 and 0.2 give 0.4; a negative mean is raised to 0.
  cp.m_combinedFriction = std::fmax(0.0f, (c0->sharedMaterial.friction + c1->sharedMaterial.friction) * 0.5f);
  cp.m_combinedRestitution = std::fmax(0.0f, (c0->sharedMaterial.bounciness + c1->sharedMaterial.bounciness) * 0.5f);
  return true;
}

std::unique_ptr<btCollisionShape> makeShape(const Shape3D& s) {
  // Sizes have a floor of 1e-4, so a collider scaled down to nothing still gives Bullet a shape
  // with some extent.
  switch (s.kind) {
    case Shape3D::Kind::Sphere: return std::make_unique<btSphereShape>(std::fmax(s.radius, 1e-4f));
    case Shape3D::Kind::Box:
      return std::make_unique<btBoxShape>(btVector3(std::fmax(s.size.x * 0.5f, 1e-4f), std::fmax(s.size.y * 0.5f, 1e-4f),
                                                    std::fmax(s.size.z * 0.5f, 1e-4f)));
    case Shape3D::Kind::Capsule: {
      const float r = std::fmax(s.radius, 1e-4f);
      // Height 2 with radius 0.5 leaves 1 between the caps; height 0.8 would leave -0.2, which
      // becomes 0, so the capsule ends up as a sphere.
      const float h = std::fmax(s.height - 2 * r, 0.0f);  // Bullet's height leaves out the caps
      // Bullet's plain capsule stands along Y, so every direction other than 0 and 2 ends there.
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return nullptr;
}

}  // namespace

Physics3DWorld& Physics3DWorld::instance() {
  static Physics3DWorld* w = [] {
    auto* p = new Physics3DWorld();
    engine().addSystem(p);
    return p;
  }();
  return *w;
}

// Defined here because the unique_ptr members need the full Bullet types, which the header only
// declares.
Physics3DWorld::~Physics3DWorld() = default;

Rigidbody* Physics3DWorld::bodyFor(const GameObject& o) {
  // A disabled body is returned as well: syncCollider() then switches the collider off instead of
  // handing it to a body further up.
  for (const GameObject* g = &o; g; g = g->parent())
    for (const auto& c : g->components())
      if (c->alive())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) return rb;
  return nullptr;
}

Collider* Physics3DWorld::colliderOf(const void* collisionObject, int childIndex) {
  const auto* o = static_cast<const btCollisionObject*>(collisionObject);
  if (!o || !o->getUserPointer()) return nullptr;
  // The tag must be read before the cast, since rebuildCompound() switches a body's user pointer
  // between the body and its only collider.
  if (o->getUserIndex() == kCollider) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kBody) return nullptr;
  const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
  const std::vector<Collider*>& children = rb->link_.children;
  // Children stand in the same order as in the compound, because rebuildCompound() adds them in
  // list order. An index out of range, such as the -1 Bullet passes for a plain shape, can only be
  // answered when there is a single child.
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size()) return children[static_cast<size_t>(childIndex)];
  return children.size() == 1 ? children[0] : nullptr;
}

void Physics3DWorld::add(Rigidbody& rb) {
  // Only puts the body on the list; the Bullet body is made by the next sync(), so this may be
  // called while the world does not exist yet.
  if (rb.link_.registered) return;
  rb.link_.registered = true;
  bodies_.push_back(&rb);
}

void Physics3DWorld::add(Collider& c) {
  if (c.link_.registered) return;
  c.link_.registered = true;
  colliders_.push_back(&c);
}

void Physics3DWorld::add(Physics3DFollower& f) {
  if (std::find(followers_.begin(), followers_.end(), &f) == followers_.end()) followers_.push_back(&f);
}

void Physics3DWorld::forget(Rigidbody& rb) {
  if (!rb.link_.registered) return;
  // Must come before the body leaves the list, because colliders still hold pointers to it that
  // destroyBody() clears.
  if (rb.link_.body) destroyBody(rb);
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
  rb.link_.registered = false;
}

void Physics3DWorld::forget(Collider& c) {
  if (!c.link_.registered) return;
  detach(c);
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  c.link_.registered = false;
}

void Physics3DWorld::forget(Physics3DFollower& f) { followers_.erase(std::remove(followers_.begin(), followers_.end(), &f), followers_.end()); }

void Physics3DWorld::ensureWorld() {
  if (world_) return;
  // Each part is handed to later ones as a raw pointer, so clear() frees them in the opposite
  // order.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  empty_ = std::make_unique<btEmptyShape>();
  // This is one global hook for all of Bullet, called for contacts where at least one object has
  // CF_CUSTOM_MATERIAL_CALLBACK. That is why createBody() and attach() both set the flag.
  gContactAddedCallback = &mixMaterials;
}

void Physics3DWorld::simulate(float dt) {
  // The same test opens sync(), so once it is passed here sync() has built the world and world_
  // can be used below.
  if (!world_ && bodies_.empty() && colliders_.empty() && followers_.empty()) return;
  sync();
  // With zero substeps allowed, Bullet makes one step of exactly dt and does not split or
  // interpolate it.
  world_->stepSimulation(dt, 0);
  // Transforms and velocities are written back before contacts are told, so the game's hooks see
  // the bodies where the step left them.
  pullBodies();
  contacts_.afterStep(*dispatcher_);
  // The size is read again on each turn, so a follower that joins during the loop is still
  // reached.
  for (size_t i = 0; i < followers_.size(); ++i) followers_[i]->followStep(dt);
  contacts_.dispatchParticleHits();
}

void Physics3DWorld::sync() {
  if (!world_ && bodies_.empty() && colliders_.empty() && followers_.empty()) return;
  ensureWorld();
  // Bullet passes a changed gravity on to bodies that are awake; pushBodyState() catches the ones
  // asleep.
  world_->setGravity(toBt(gravity));
  // Bodies first, so that colliders find the body they belong to; bodies that go away last,
  // once no collider hangs on them.
  for (Rigidbody* rb : bodies_)
    if (!rb->link_.body && wantsBody(*rb)) createBody(*rb);
  for (Collider* c : colliders_) syncCollider(*c);
  for (Rigidbody* rb : bodies_) {
    BodyLink3D& l = rb->link_;
    if (!l.body) continue;
    if (!wantsBody(*rb)) {
      destroyBody(*rb);
      continue;
    }
    // The shape comes before the state and pose, since the inertia and the bounding box are both
    // worked out from it.
    if (l.shapeDirty) rebuildCompound(*rb);
    pushBodyState(*rb);
    pushBodyPose(*rb);
    // Kept before the step because solving the collision changes the velocity.
    l.velocityAtStepStart = toVector(l.body->getLinearVelocity());
  }
}

// ---- bodies --------------------------------------------------------------------------------

void Physics3DWorld::createBody(Rigidbody& rb) {
  BodyLink3D& l = rb.link_;
  l.shape = std::make_unique<btCompoundShape>();
  // Starts with no mass, no motion state and the empty shape: colliders attach later in the same
  // sync(), and applyMass() sets the real mass.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, empty_.get());
  l.body = new btRigidBody(info);
  l.body->setUserPointer(&rb);
  l.body->setUserIndex(kBody);
  l.body->setCollisionFlags(l.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  l.pose = worldPose(rb.transform());
  l.transformKey = transformChainKey(rb.gameObject());
  l.body->setWorldTransform(toBt(l.pose));
  l.body->setLinearVelocity(toBt(rb.velocity));
  l.body->setAngularVelocity(toBt(rb.angularVelocity));
  l.velocity = rb.velocity;
  l.angularVelocity = rb.angularVelocity;
  l.isKinematic = !rb.isKinematic;  // so that applyMass sets the flags up
  l.shapeDirty = true;
  // The body must be in the world before applyMass(), which sees the flipped kinematic flag and so
  // takes it out and adds it again.
  world_->addRigidBody(l.body);
  applyMass(rb);
}

void Physics3DWorld::destroyBody(Rigidbody& rb) {
  // The loop below runs over a copy, because detach() erases from the children list.
  BodyLink3D& l = rb.link_;
  // The colliders hanging on it are built again when the body comes back.
  for (Collider* c : std::vector<Collider*>(l.children)) detach(*c);
  // Triggers are not among the children but still name this body as their owner, so they need a
  // pass of their own.
  for (Collider* c : colliders_)
    if (c->link_.ownerBody == &rb) detach(*c);
  // Bullet must let go of the body before it is deleted, and the body must be gone before its
  // compound is.
  if (world_) world_->removeRigidBody(l.body);
  delete l.body;
  l.body = nullptr;
  l.shape.reset();
  l.children.clear();
}

void Physics3DWorld::applyMass(Rigidbody& rb) {
  BodyLink3D& l = rb.link_;
  btRigidBody* b = l.body;
  const bool kinematicChanged = rb.isKinematic != l.isKinematic;
  // Bullet sorts a body into its collision group and its list of moving bodies when it is added,
  // so a switch between kinematic and dynamic needs a removal before the flags change and a new
  // add afterwards.
  if (kinematicChanged) world_->removeRigidBody(b);
  l.mass = rb.mass;
  l.isKinematic = rb.isKinematic;
  int flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic) {
    b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Zero mass means immovable to Bullet: contacts cannot push a kinematic body.
    b->setMassProps(0, btVector3(0, 0, 0));
    b->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b->setCollisionFlags(flags);
    // The floor keeps a dynamic body with mass 0 from being taken for a static one.
    const float mass = std::fmax(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // The empty shape has no extent to work an inertia out from, so the mass itself serves on all
    // three axes.
    if (b->getCollisionShape() != empty_.get()) b->getCollisionShape()->calculateLocalInertia(mass, inertia);
    else inertia.setValue(mass, mass, mass);
    b->setMassProps(mass, inertia);
    // Bullet's ordinary setter refuses to leave DISABLE_DEACTIVATION, so the state has to be
    // forced.
    if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
  }
  b->updateInertiaTensor();
  if (kinematicChanged) world_->addRigidBody(b);
  // Adding a body gives it the world's gravity; a body that does without keeps none.
  l.useGravity = !rb.useGravity;  // pushBodyState sets it
}

void Physics3DWorld::pushBodyState(Rigidbody& rb) {
  BodyLink3D& l = rb.link_;
  btRigidBody* b = l.body;
  // Goes before the gravity test because applyMass() flips the stored useGravity to make that test
  // succeed.
  if (rb.isKinematic != l.isKinematic || rb.mass != l.mass) applyMass(rb);
  // The second half finds bodies whose gravity in Bullet differs from the project's, such as one
  // that slept through a change.
  if (rb.useGravity != l.useGravity || (rb.useGravity && toVector(b->getGravity()) != gravity && !rb.isKinematic)) {
    l.useGravity = rb.useGravity;
    int flags = b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // Without the flag, Bullet would give the body the world's gravity again when it is added or
    // when the gravity is set.
    b->setFlags(rb.useGravity ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
  }
  if (rb.drag != l.drag || rb.angularDrag != l.angularDrag) {
    l.drag = rb.drag;
    l.angularDrag = rb.angularDrag;
    // A drag of 3 acts as 1. The link keeps the unclamped value, so such a field does not count as
    // changed in every step.
    b->setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
  }
  if (rb.constraints != l.constraints) {
    l.constraints = rb.constraints;
    using C = RigidbodyConstraints;
    const C& k = rb.constraints;
    // A factor of 0 cancels motion along that axis: freezing only Y gives (1, 0, 1).
    b->setLinearFactor({k.has(C::FreezePositionX) ? 0.0f : 1.0f, k.has(C::FreezePositionY) ? 0.0f : 1.0f,
                        k.has(C::FreezePositionZ) ? 0.0f : 1.0f});
    b->setAngularFactor({k.has(C::FreezeRotationX) ? 0.0f : 1.0f, k.has(C::FreezeRotationY) ? 0.0f : 1.0f,
                         k.has(C::FreezeRotationZ) ? 0.0f : 1.0f});
  }
  // pullBodies() stores what Bullet reported in both field and link, so a difference here is a
  // write by the game. Setting a velocity does not wake a sleeping body, hence the activate().
  if (rb.velocity != l.velocity) {
    l.velocity = rb.velocity;
    b->setLinearVelocity(toBt(rb.velocity));
    b->activate();
  }
  if (rb.angularVelocity != l.angularVelocity) {
    l.angularVelocity = rb.angularVelocity;
    b->setAngularVelocity(toBt(rb.angularVelocity));
    b->activate();
  }
}

void Physics3DWorld::pushBodyPose(Rigidbody& rb) {
  BodyLink3D& l = rb.link_;
  const uint64_t key = transformChainKey(rb.gameObject());
  // The key is the quick test for an untouched transform chain; the pose comparison below then
  // drops changes that left the body where it was.
  if (key == l.transformKey) return;
  l.transformKey = key;
  Pose3D p = worldPose(rb.transform());
  if (p == l.pose) return;
  l.pose = p;
  l.body->setWorldTransform(toBt(p));
  // A kinematic body's velocity, with which it pushes others, comes from the move Bullet sees
  // between the two transforms; a dynamic one jumps.
  if (!rb.isKinematic) {
    // With both transforms equal, Bullet sees no movement between them and the jump adds no speed.
    l.body->setInterpolationWorldTransform(toBt(p));
    l.body->activate();
  }
  world_->updateSingleAabb(l.body);
}

void Physics3DWorld::rebuildCompound(Rigidbody& rb) {
  BodyLink3D& l = rb.link_;
  l.shapeDirty = false;
  btCompoundShape& shape = *l.shape;
  while (shape.getNumChildShapes() > 0) shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
  // The order must match the children list, because colliderOf() turns Bullet's child index back
  // into a collider.
  for (Collider* c : l.children) shape.addChildShape(toBt(c->link_.placement), c->link_.shape.get());
  // A lone collider sitting at the body's origin is the body's shape itself: Bullet meets plain
  // shapes much faster than compounds.
  btCollisionShape* want = &shape;
  if (l.children.empty()) want = empty_.get();
  else if (l.children.size() == 1 && isIdentity(l.children[0]->link_.placement)) want = l.children[0]->link_.shape.get();
  // A body that is one collider names the collider itself, so that reading its contacts takes no
  // look into the body's list.
  const bool single = want != &shape && want != empty_.get();
  // With two children the user pointer is the body and colliderOf() goes by child index; with one
  // child at the origin it is that collider, and the tag changes along with it.
  l.body->setUserPointer(single ? static_cast<void*>(l.children[0]) : static_cast<void*>(&rb));
  l.body->setUserIndex(single ? kCollider : kBody);
  if (single) nameCollider(*l.body, *l.children[0]);
  if (l.body->getCollisionShape() != want) {
    l.body->setCollisionShape(want);
    // Cached collision algorithms were made for the old shape.
    if (l.body->getBroadphaseHandle())
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(l.body->getBroadphaseHandle(), dispatcher_.get());
  }
  l.mass = -1;  // the shape spreads the mass anew
  applyMass(rb);
  // A sleeping body may have lost the shape it rested on, so it is woken to settle again.
  if (!rb.isKinematic) l.body->activate();
  world_->updateSingleAabb(l.body);
}

// ---- colliders -----------------------------------------------------------------------------

void Physics3DWorld::syncCollider(Collider& c) {
  ColliderLink3D& l = c.link_;
  GameObject& o = c.gameObject();
  bool want = c.isActiveAndEnabled();
  Rigidbody* owner = nullptr;
  if (want) {
    // The known owner is reused only while it sits on the collider's own object, where no nearer
    // body can exist. Otherwise the ancestors are searched each time, since parents and their
    // components may change.
    owner = l.ownerBody && l.ownerBody->alive() && &l.ownerBody->gameObject() == &o ? l.ownerBody : bodyFor(o);
    if (owner && !(wantsBody(*owner) && owner->link_.body)) want = false;  // under a switched-off body
  }
  // The body a collider belongs to decides who hears its contacts: a change of it is a change of
  // the scene's structure.
  auto bodyChangesWith = [&c](auto&& change) {
    Rigidbody* before = c.attachedRigidbody();
    change();
    if (c.attachedRigidbody() != before) structureChanged();
  };
  if (!want) {
    if (l.built) bodyChangesWith([&] { detach(c); });
    else detach(c);
    return;
  }
  Rigidbody* host = c.isTrigger ? nullptr : owner;  // triggers ride as objects of their own
  // The scale is part of the spec, so scaling the object or a parent counts as a new shape.
  const Shape3D spec = c.shape().scaled(o.transform().lossyScale());
  const bool reshaped = !l.built || !(spec == l.spec) || c.isTrigger != l.trigger || l.rigidbody != host ||
                        l.ownerBody != owner;
  l.material = c.sharedMaterial;
  if (reshaped) {
    bodyChangesWith([&] {
      detach(c);
      buildShape(c, spec);
      attach(c, host, owner);
    });
    return;
  }
  if (host) {
    // On its body's own object it sits where it always sits; on a child, where the child is.
    if (&host->gameObject() == &o) return;
    const uint64_t key = transformChainKey(o);
    if (key == l.transformKey) return;
    l.transformKey = key;
    const Pose3D body = worldPose(host->transform());
    const Pose3D mine = worldPose(o.transform());
    const Quaternion inv = body.rotation.inverse();
    // With an unrotated body at (1,0,0), a child at (3,0,0) and a centre of (0,1,0), the placement
    // is (2,1,0).
    Pose3D placement{inv * (mine.position - body.position + mine.rotation * spec.center), inv * mine.rotation};
    // When the body moves, its children's keys change too, and rounding shifts the computed
    // placement slightly. Without this margin the compound would be made again in each step. The
    // comparison is with the placement last applied, so slow drift still adds up until it counts.
    if (Vector3::Distance(placement.position, l.placement.position) < 1e-5f &&
        std::fabs(quaternionDot(placement.rotation, l.placement.rotation)) > 1 - 1e-7f)
      return;
    l.placement = placement;
    host->link_.shapeDirty = true;
    return;
  }
  placeOwnObject(c);
}

void Physics3DWorld::buildShape(Collider& c, const Shape3D& spec) {
  ColliderLink3D& l = c.link_;
  l.spec = spec;
  l.trigger = c.isTrigger;
  l.shape = makeShape(spec);
  l.built = true;
}

void Physics3DWorld::attach(Collider& c, Rigidbody* host, Rigidbody* owner) {
  ColliderLink3D& l = c.link_;
  GameObject& o = c.gameObject();
  l.rigidbody = host;
  l.ownerBody = owner;
  // Taken together with the placement below, so that the next sync() sees no move.
  l.transformKey = transformChainKey(o);
  if (host) {
    const Pose3D body = worldPose(host->transform());
    const Pose3D mine = worldPose(o.transform());
    const Quaternion inv = body.rotation.inverse();
    // On the body's own object the placement is exact, with no rounding from an inverse, which
    // lets rebuildCompound() use the plain shape.
    l.placement = &host->gameObject() == &o
                      ? Pose3D{l.spec.center, Quaternion::identity()}
                      : Pose3D{inv * (mine.position - body.position + mine.rotation * l.spec.center), inv * mine.rotation};
    host->link_.children.push_back(&c);
    host->link_.shapeDirty = true;
  } else {
    l.object = new btCollisionObject();
    // A collision object has no offset of its own, so an off-centre shape is wrapped in a compound
    // with a single child.
    if (l.spec.center == Vector3{}) {
      l.object->setCollisionShape(l.shape.get());
    } else {
      l.ownShape = std::make_unique<btCompoundShape>(false, 1);
      l.ownShape->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(l.spec.center)), l.shape.get());
      l.object->setCollisionShape(l.ownShape.get());
    }
    l.object->setUserPointer(&c);
    l.object->setUserIndex(kCollider);
    nameCollider(*l.object, c);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Bullet still finds the overlap but does not push anything apart.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger on a body goes where the body goes, and must meet static colliders too.
    const bool moving = owner != nullptr;
    if (moving) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags |= btCollisionObject::CF_STATIC_OBJECT;
    l.object->setCollisionFlags(flags);
    if (moving) {
      l.object->setActivationState(DISABLE_DEACTIVATION);
      // A trigger riding on a body overlaps that body's own shapes all the time.
      if (owner->link_.body) l.object->setIgnoreCollisionCheck(owner->link_.body, true);
    }
    // Here the placement is the object's world pose without the shape's centre, which the wrapper
    // already carries.
    l.placement = worldPose(o.transform());
    l.object->setWorldTransform(toBt(l.placement));
    const int group = moving ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    // Static objects leave each other out, so a collider or trigger without a body makes no pairs
    // with other static ones.
    const int mask = moving ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    world_->addCollisionObject(l.object, group, mask);
  }
  // Found now rather than at the first contact, so that a step in which a collider is first
  // touched allocates nothing.
  l.ownListeners.of(o);
  if (owner && &owner->gameObject() != &o) l.bodyListeners.of(owner->gameObject());
}

void Physics3DWorld::placeOwnObject(Collider& c) {
  ColliderLink3D& l = c.link_;
  const uint64_t key = transformChainKey(c.gameObject());
  if (key == l.transformKey) return;
  l.transformKey = key;
  const Pose3D p = worldPose(c.transform());
  // A changed chain can still give the same pose, and then Bullet need not be touched.
  if (p == l.placement) return;
  l.placement = p;
  l.object->setWorldTransform(toBt(p));
  l.object->setInterpolationWorldTransform(toBt(p));
  world_->updateSingleAabb(l.object);
}

void Physics3DWorld::detach(Collider& c) {
  // Can be called on a collider that is already detached: each part is tested or empty, and
  // purgeDestroyed(), clear() and syncCollider() count on that.
  ColliderLink3D& l = c.link_;
  if (l.object) {
    if (world_) world_->removeCollisionObject(l.object);
    delete l.object;
    l.object = nullptr;
  }
  l.ownShape.reset();
  if (l.rigidbody) {
    std::vector<Collider*>& kids = l.rigidbody->link_.children;
    kids.erase(std::remove(kids.begin(), kids.end(), &c), kids.end());
    // The compound still lists the shape until rebuildCompound() runs for this body.
    l.rigidbody->link_.shapeDirty = true;
  }
  l.rigidbody = nullptr;
  l.ownerBody = nullptr;
  l.built = false;
  // The shape itself is kept until the compound that may still list it has been made again.
}

// ---- after the step ------------------------------------------------------------------------

void Physics3DWorld::pullBodies() {
  for (Rigidbody* rb : bodies_) {
    BodyLink3D& l = rb->link_;
    btRigidBody* b = l.body;
    // A kinematic body is placed by the game, so its transform is never overwritten from here.
    if (!b || rb->isKinematic) continue;
    const btTransform& xf = b->getWorldTransform();
    const Pose3D now{toVector(xf.getOrigin()), toQuaternion(xf.getRotation())};
    if (!(now == l.pose)) {
      Transform& t = rb->transform();
      // Without a parent, local and world pose are the same, so the values can be set directly.
      if (!rb->gameObject().parent()) {
        t.setLocalPosition(now.position);
        t.setLocalRotation(now.rotation);
      } else {
        t.setPosition(now.position);
        t.setRotation(now.rotation);
      }
      // Pose and key are stored after the write, or the next pushBodyPose() would take the step's
      // own result for a move by the game.
      l.pose = now;
      l.transformKey = transformChainKey(rb->gameObject());
    }
    rb->velocity = toVector(b->getLinearVelocity());
    rb->angularVelocity = toVector(b->getAngularVelocity());
    l.velocity = rb->velocity;
    l.angularVelocity = rb->angularVelocity;
  }
  // Triggers riding on bodies follow them to where the step left them.
  for (Collider* c : colliders_)
    if (c->link_.object && c->link_.ownerBody) placeOwnObject(*c);
}

void Physics3DWorld::purgeDestroyed() {
  bool any = false;
  for (Collider* c : colliders_)
    if (!c->alive()) {
      // Dead colliders go first and the lists are shortened only at the end, because destroyBody()
      // still walks colliders_ to find triggers.
      detach(*c);
      c->link_.registered = false;
      any = true;
    }
  for (Rigidbody* rb : bodies_)
    if (!rb->alive()) {
      if (rb->link_.body) destroyBody(*rb);
      // Marks the body for the erase below and makes a later forget() from its destructor return
      // at once.
      rb->link_.registered = false;
      any = true;
    }
  if (!any) return;
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [](Collider* c) { return !c->link_.registered; }),
                   colliders_.end());
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](Rigidbody* rb) { return !rb->link_.registered; }),
                bodies_.end());
  // Compounds that lost a child are made again now, before the shapes they listed are freed.
  for (Rigidbody* rb : bodies_)
    if (rb->link_.body && rb->link_.shapeDirty) rebuildCompound(*rb);
}

void Physics3DWorld::beforeFree() { purgeDestroyed(); }

void Physics3DWorld::clear() {
  for (Rigidbody* rb : bodies_)
    if (rb->link_.body) destroyBody(*rb);
  for (Collider* c : colliders_) detach(*c);
  // Fresh links count as unregistered, so components that outlive the clear can be added again and
  // their destructors find nothing left to undo.
  for (Rigidbody* rb : bodies_) rb->link_ = BodyLink3D{};
  for (Collider* c : colliders_) c->link_ = ColliderLink3D{};
  bodies_.clear();
  colliders_.clear();
  followers_.clear();
  contacts_.clear();
  // The world goes first because it points to the other parts; ensureWorld() builds them all again
  // when something joins.
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

}  // namespace kestrane
