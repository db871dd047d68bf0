#include "platform/physics3d/contact_dispatch3d.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"

namespace kestrane {

namespace {

// Bullet keeps points a little apart from the surfaces; these count as touching.
constexpr float kTouchDistance = 0.01f;

Vector3 toVector(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The collider a side of a manifold stands for: from the id on a Bullet object that is one
// collider alone, else from the compound child the point names.
bool sideOf(const btCollisionObject* o, int childIndex, Id& id, bool& trigger) {
  trigger = (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
  // A negative index fails the test and leads to the lookup by child below.
  if (o->getUserIndex2() >= 0 && o->getUserIndex3() >= 0 && o->getUserIndex() == 2) {
    id = {static_cast<uint32_t>(o->getUserIndex2()), static_cast<uint32_t>(o->getUserIndex3())};
    return true;
  }
  Collider* c = Physics3DWorld::colliderOf(o, childIndex);
  if (!c) return false;
  id = c->id();
  return true;
}

// The collider an id names, destroyed or not, until it is freed.
const Collider* named(Id id) {
  Handled* h = handles().resolve(id);
  return h ? static_cast<const Collider*>(static_cast<Component*>(h)) : nullptr;
}

Vector3 velocityOf(const btCollisionObject* o) {
  // Upcast gives null for an object that is not a rigid body, which then counts as standing still.
  const btRigidBody* b = btRigidBody::upcast(o);
  return b ? toVector(b->getLinearVelocity()) : Vector3{};
}

}  // namespace

void ContactDispatch3D::readManifold(const btPersistentManifold& m) {
  const int n = m.getNumContacts();
  int first = -1;
  for (int i = 0; i < n && first < 0; ++i)
    if (m.getContactPoint(i).getDistance() <= kTouchDistance) first = i;
  if (first < 0) return;
  const btManifoldPoint& pt0 = m.getContactPoint(first);
  Id id0, id1;
  bool trigger0, trigger1;
  if (!sideOf(m.getBody0(), pt0.m_index0, id0, trigger0) || !sideOf(m.getBody1(), pt0.m_index1, id1, trigger1)) return;
  if (id0 == id1) return;
  int i = pairs_.find(id0, id1);
  if (i < 0) {
    // A pair is kept in the order its colliders were made.
    const Collider* c0 = named(id0);
    const Collider* c1 = named(id1);
    if (!c0 || !c1) return;
    const bool oneFirst = Collider::madeBefore(*c1, *c0);
    i = pairs_.insert(oneFirst ? id1 : id0, oneFirst ? id0 : id1);
    pairs_[static_cast<size_t>(i)].madeA = (oneFirst ? c1 : c0)->madeOrder();
    pairs_[static_cast<size_t>(i)].madeB = (oneFirst ? c0 : c1)->madeOrder();
  }
  ContactPair3D& p = pairs_[static_cast<size_t>(i)];
  if (p.seen == stamp_) return;  // a second manifold of the same two colliders adds nothing new
  p.seen = stamp_;
  p.trigger = trigger0 || trigger1;
  const bool swapped = p.a != id0;  // body 1 is the pair's a
  auto& cap = p.capture;
  cap.count = 0;
  // Bullet's normal points from body 1 towards body 0; the capture's from a to b.
  const Vector3 normal = toVector(pt0.m_normalWorldOnB);
  cap.normal = swapped ? normal : -normal;
  for (int k = first; k < n && cap.count < static_cast<int>(Collision::kMaxContacts); ++k) {
    const btManifoldPoint& pt = m.getContactPoint(k);
    if (pt.getDistance() > kTouchDistance) continue;
    cap.points[cap.count] = toVector((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    cap.separations[cap.count] = pt.getDistance();
    ++cap.count;
  }
  const btCollisionObject* oa = swapped ? m.getBody1() : m.getBody0();
  const btCollisionObject* ob = swapped ? m.getBody0() : m.getBody1();
  if (p.reported) {
    cap.velocityA = velocityOf(oa);
    cap.velocityB = velocityOf(ob);
    return;
  }
  // Entering pairs report the velocities the bodies came in with, before the step resolved the
  // impact.
  auto cameIn = [](const btCollisionObject* o, int child) -> Vector3 {
    const Collider* c = Physics3DWorld::colliderOf(o, child);
    const Rigidbody* rb = c ? c->link_.ownerBody : nullptr;
    return rb && rb->alive() && rb->link_.body ? rb->link_.velocityAtStepStart : Vector3{};
  };
  cap.velocityA = cameIn(oa, swapped ? pt0.m_index1 : pt0.m_index0);
  cap.velocityB = cameIn(ob, swapped ? pt0.m_index0 : pt0.m_index1);
}

void ContactDispatch3D::afterStep(btCollisionDispatcher& dispatcher) {
  ++stamp_;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) readManifold(*dispatcher.getManifoldByIndexInternal(i));
  auto touching = [this](const ContactPair3D& p) { return p.seen == stamp_; };
  collectReports(touching);
  deliverReports([this](ContactPair3D& p, ContactPhase phase, Collider& a, Collider& b) { touch(p, phase, a, b); });
  removeParted(touching);
}

void ContactDispatch3D::touch(ContactPair3D& pair, ContactPhase phase, Collider& a, Collider& b) {
  if (phase == ContactPhase::Exit) {
    // Parted: no points, the velocities as they are now.
    auto velocity = [](const Collider& c) -> Vector3 {
      const Rigidbody* rb = c.link_.ownerBody;
      if (!rb || !rb->alive() || !rb->link_.body) return {};
      return toVector(rb->link_.body->getLinearVelocity());
    };
    velocityA_ = velocity(a);
    velocityB_ = velocity(b);
    return;
  }
  const auto& c = pair.capture;
  velocityA_ = c.velocityA;
  velocityB_ = c.velocityB;
  for (int i = 0; i < c.count; ++i) points_[pointCount_++] = {c.points[i], c.normal, c.separations[i]};
}

void ContactDispatch3D::clear() {
  clearPairs();
  particleHits_.clear();
}

// ---- particle hits -------------------------------------------------------------------------

void ContactDispatch3D::recordParticleHit(GameObject& source, Collider& collider) {
  // Just the ids are queued, so either side may be destroyed before the dispatch, which then skips
  // the hit.
  particleHits_.push_back({source.id(), collider.id()});
}

void ContactDispatch3D::dispatchParticleHits() {
  for (const ParticleHit& h : particleHits_) {
    Handled* s = handles().resolve(h.source);
    Collider* c = live(h.hit);
    if (!s || !s->alive() || !c) continue;
    GameObject& source = *static_cast<GameObject*>(s);
    GameObject& hit = c->gameObject();
    // The object hit hears of the particle system's object, through the collider's objects.
    const Contact3D toHit = particleContact3DOf(&source);
    tellReceiver(*c, *c, *c, [&](const Entry& e) {
      if (source.alive()) tell(e, ContactKind3D::Particle, toHit);
    });
    if (!source.alive() || !c->alive() || !hit.alive()) continue;
    const Contact3D toSource = particleContact3DOf(&hit);
    const std::vector<Entry>& entries = particleListeners_.of(source);
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
      if (!source.alive() || !hit.alive()) break;
      if (entries[i].component->isActiveAndEnabled()) tell(entries[i], ContactKind3D::Particle, toSource);
    }
  }
  particleHits_.clear();
}

}  // namespace kestrane
