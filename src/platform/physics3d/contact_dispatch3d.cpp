/*
 * Turns Bullet's contact manifolds into enter, stay and exit calls on game components. After a
 * step, touching collider pairs are stamped in a hash table, compared with what was last reported,
 * and the differences are sorted and delivered to both sides. Pairs and reports hold ids rather
 * than pointers, since a handler may destroy a collider before its report comes up. Table entries
 * must keep their places until delivery ends, because reports refer to them by index. Particle
 * hits are queued separately and sent by their own dispatch call.
 */
#include "platform/physics3d/contact_dispatch3d.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"

namespace kestrane {

namespace {

// Bullet keeps points a little apart from the surfaces; these count as touching.
constexpr float kTouchDistance = 0.01f;

// Orders ids by index, then generation. Storing the smaller id first gives two colliders one table
// entry, whichever side Bullet lists first.
bool idLess(Id x, Id y) { return x.index != y.index ? x.index < y.index : x.generation < y.generation; }

// The result depends on the order of the ids, so a pair must be looked up in the same order it was
// inserted.
uint64_t hashPair(Id a, Id b) {
  uint64_t h = (uint64_t{a.index} << 32 | a.generation) * 0x9E3779B97F4A7C15ull;
  h ^= (uint64_t{b.index} << 32 | b.generation) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

// Null when the id no longer resolves or its object is dead. The casts check nothing, so the id
// must have come from a collider.
Collider* live(Id id) {
  Handled* h = handles().resolve(id);
  if (!h || !h->alive()) return nullptr;
  return static_cast<Collider*>(static_cast<Component*>(h));
}

Vector3 toVector(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace

// ---- the pair table ----------------------------------------------------------------------

int ContactDispatch3D::find(Id a, Id b) const {
  if (slots_.empty()) return -1;
  size_t mask = slots_.size() - 1;
  // Linear probing ends at an empty slot; insert keeps at least half the slots empty, so there is
  // one to find. The mask works because slot counts start at 512 and double, staying powers of
  // two.
  for (size_t s = hashPair(a, b) & mask;; s = (s + 1) & mask) {
    int32_t i = slots_[s];
    if (i < 0) return -1;
    const Pair& p = pairs_[static_cast<size_t>(i)];
    if (p.a == a && p.b == b) return i;
  }
}

int ContactDispatch3D::insert(Id a, Id b) {
  // Room grows by doubling, for the reports too, so that a pile that keeps its contacts stops
  // asking for memory.
  if (pairs_.size() == pairs_.capacity()) {
    // Reports get twice the room of pairs, since a pair can give two in one step: an exit and an
    // enter when it turns into a trigger or back.
    const size_t room = std::max<size_t>(256, pairs_.capacity() * 2);
    pairs_.reserve(room);
    reports_.reserve(room * 2);
  }
  // With 512 slots the 256th pair still fits; the 257th needs 514, so the table grows to 1024
  // first. Growing comes before the probe below, as it moves the existing entries.
  if ((pairs_.size() + 1) * 2 > slots_.size()) reindex(std::max<size_t>(512, slots_.size() * 2));
  size_t mask = slots_.size() - 1;
  size_t s = hashPair(a, b) & mask;
  while (slots_[s] >= 0) s = (s + 1) & mask;
  Pair p;
  p.a = a;
  p.b = b;
  pairs_.push_back(p);
  slots_[s] = static_cast<int32_t>(pairs_.size() - 1);
  return slots_[s];
}

void ContactDispatch3D::reindex(size_t slotCount) {
  slots_.assign(slotCount, -1);
  size_t mask = slotCount - 1;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    size_t s = hashPair(pairs_[i].a, pairs_[i].b) & mask;
    while (slots_[s] >= 0) s = (s + 1) & mask;
    slots_[s] = static_cast<int32_t>(i);
  }
}

void ContactDispatch3D::removeParted() {
  // A pair whose exit was just collected has its reported flag cleared and was not seen this step,
  // so it goes now.
  auto parted = [&](const Pair& p) { return p.seen != stamp_ && !p.reported; };
  auto end = std::remove_if(pairs_.begin(), pairs_.end(), parted);
  if (end == pairs_.end()) return;
  pairs_.erase(end, pairs_.end());
  // Erasing shifts the later pairs down, which leaves the slots' indices stale, so they are
  // rebuilt at the same size.
  reindex(slots_.size());
}

void ContactDispatch3D::clear() {
  // Pairs are dropped without exits: if the colliders still touch after a later step, they enter
  // anew.
  pairs_.clear();
  slots_.clear();
  reports_.clear();
  particleHits_.clear();
}

// ---- reading Bullet ------------------------------------------------------------------------

namespace {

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
  // Bullet can keep a manifold whose points are all apart. Such a pair stays unstamped and so
  // counts as parted.
  if (first < 0) return;
  const btManifoldPoint& pt0 = m.getContactPoint(first);
  Id id0, id1;
  bool trigger0, trigger1;
  if (!sideOf(m.getBody0(), pt0.m_index0, id0, trigger0) || !sideOf(m.getBody1(), pt0.m_index1, id1, trigger1)) return;
  if (id0 == id1) return;
  // If body 0's collider has index 7 and body 1's has index 3, the sides swap and a is body 1's
  // collider. Normals, velocities and child indices below must follow the swap.
  const bool swapped = idLess(id1, id0);
  const Id a = swapped ? id1 : id0, b = swapped ? id0 : id1;
  int i = find(a, b);
  if (i < 0) i = insert(a, b);
  Pair& p = pairs_[static_cast<size_t>(i)];
  if (p.seen == stamp_) return;  // a second manifold of the same two colliders adds nothing new
  p.seen = stamp_;
  p.trigger = trigger0 || trigger1;
  Capture& cap = p.capture;
  cap.count = 0;
  // Bullet's normal points from body 1 towards body 0; the capture's from a to b.
  const Vector3 normal = toVector(pt0.m_normalWorldOnB);
  // After a swap a is on body 1, so Bullet's normal already runs from a to b; otherwise it is
  // reversed.
  cap.normal = swapped ? normal : -normal;
  // Starts at the first touching point and skips later ones more than 0.01 apart, up to the four a
  // Collision can hold. Each point is placed midway between the two surfaces, and they share the
  // first point's normal.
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
    // A collider without a living, built body came in at zero velocity.
    return rb && rb->alive() && rb->link_.body ? rb->link_.velocityAtStepStart : Vector3{};
  };
  cap.velocityA = cameIn(oa, swapped ? pt0.m_index1 : pt0.m_index0);
  cap.velocityB = cameIn(ob, swapped ? pt0.m_index0 : pt0.m_index1);
}

void ContactDispatch3D::collectReports() {
  reports_.clear();
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    auto add = [&](Phase phase, bool trigger, uint8_t order) {
      reports_.push_back({p.a, p.b, static_cast<uint32_t>(i), phase, trigger, order});
    };
    // The stamp tells whether the pair touches now, and the reported flag whether the game has
    // been told so. Together they choose the phase: untold and touching enters, told and apart
    // exits, told and touching stays.
    const bool now = p.seen == stamp_;
    if (!p.reported) {
      if (!now) continue;
      add(Phase::Enter, p.trigger, 0);
      p.reported = true;
      p.reportedTrigger = p.trigger;
    } else if (!now) {
      // The exit uses the kind last reported, not the current one, so it matches the enter the
      // listeners heard.
      add(Phase::Exit, p.reportedTrigger, 0);
      p.reported = false;
    } else if (p.trigger != p.reportedTrigger) {  // turned into a trigger or back
      add(Phase::Exit, p.reportedTrigger, 0);
      add(Phase::Enter, p.trigger, 1);
      p.reportedTrigger = p.trigger;
    } else {
      add(Phase::Stay, p.trigger, 0);
    }
  }
  // Sorting by id makes the delivery order independent of the table's. The order field keeps a
  // pair's exit ahead of its enter when it changes kind, which std::sort alone would not promise
  // for equal ids.
  std::sort(reports_.begin(), reports_.end(), [](const Report& x, const Report& y) {
    if (x.a != y.a) return idLess(x.a, y.a);
    if (x.b != y.b) return idLess(x.b, y.b);
    return x.order < y.order;
  });
}

void ContactDispatch3D::afterStep(btCollisionDispatcher& dispatcher) {
  // A new stamp makes the marks of the last step stale at once, without visiting the pairs.
  ++stamp_;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) readManifold(*dispatcher.getManifoldByIndexInternal(i));
  collectReports();
  for (const Report& r : reports_) deliver(r);
  // Has to wait for the deliveries, which read captures through pair indices that removal would
  // shift.
  removeParted();
}

// ---- telling the game ----------------------------------------------------------------------

namespace {

// The phase indexes both tables, so Phase must number enter 0, stay 1 and exit 2.
ContactKind3D kindOf(bool trigger, int phase) {
  static constexpr ContactKind3D collision[] = {ContactKind3D::CollisionEnter, ContactKind3D::CollisionStay,
                                                ContactKind3D::CollisionExit};
  static constexpr ContactKind3D triggers[] = {ContactKind3D::TriggerEnter, ContactKind3D::TriggerStay,
                                               ContactKind3D::TriggerExit};
  return trigger ? triggers[phase] : collision[phase];
}

// Hands one contact to a receiver: straight to the hook of its kind when it has one.
void tell(const ContactListeners3D::Entry& e, ContactKind3D k, const Contact3D& c) {
  if (e.typed) e.typed->OnContact3D(k, c);
  else e.listener->OnContact(ContactEvent::of(k, c));
}

}  // namespace

template <class Call>
void ContactDispatch3D::tellObject(GameObject& o, ContactListeners3D& listeners, Collider& a, Collider& b,
                                   Call&& call) {
  // Components added by a handler hear from the next contact on; the list only grows until the
  // end of the frame, so its first n entries stay as they are.
  const std::vector<ContactListeners3D::Entry>& entries = listeners.of(o);
  const size_t n = entries.size();
  for (size_t i = 0; i < n; ++i) {
    // Checked before each entry, because the previous handler may have destroyed either collider
    // or the object; the remaining listeners then hear nothing.
    if (!a.alive() || !b.alive() || !o.alive()) return;
    // Fetched by index each time, since a handler that adds a component may make the vector move
    // its storage.
    const ContactListeners3D::Entry& e = entries[i];
    if (e.component->isActiveAndEnabled()) call(e);
  }
}

template <class Call>
void ContactDispatch3D::tellReceiver(Collider& receiver, Collider& a, Collider& b, Call&& call) {
  GameObject& own = receiver.gameObject();
  tellObject(own, receiver.link_.ownListeners, a, b, call);
  Rigidbody* rb = receiver.attachedRigidbody();
  // A collider on a child of the body's object is heard by both objects, its own first. When the
  // body sits on the same object, the test keeps its listeners from hearing twice.
  if (rb && rb->alive() && &rb->gameObject() != &own)
    tellObject(rb->gameObject(), receiver.link_.bodyListeners, a, b, call);
}

// Walks the same two lists as tellReceiver and must keep matching it, as a contact that finds no
// hearer here is not delivered. It does not look at whether a listener is enabled; tellObject does
// that later.
bool ContactDispatch3D::heardBy(Collider& receiver, ContactKinds kind) {
  GameObject& own = receiver.gameObject();
  for (const ContactListeners3D::Entry& e : receiver.link_.ownListeners.of(own))
    if (e.listener->hears(kind)) return true;
  Rigidbody* rb = receiver.attachedRigidbody();
  if (rb && rb->alive() && &rb->gameObject() != &own)
    for (const ContactListeners3D::Entry& e : receiver.link_.bodyListeners.of(rb->gameObject()))
      if (e.listener->hears(kind)) return true;
  return false;
}

void ContactDispatch3D::deliver(const Report& r) {
  Collider* a = live(r.a);
  Collider* b = live(r.b);
  if (!a || !b) return;
  // Only stays are held back for disabled colliders; an exit still goes out, so listeners can undo
  // what they did on enter.
  if (r.phase == Phase::Stay && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled())) return;
  // Bodies at rest against each other report a stay every step, which few listeners act on.
  const ContactKinds kind = kindOf(r.trigger, static_cast<int>(r.phase));
  if (!heardBy(*a, kind) && !heardBy(*b, kind)) return;
  if (r.trigger) {
    // Each side is told in turn, with a and b passed along unchanged so the liveness checks cover
    // both colliders.
    deliverTrigger(*a, *b, r.phase, *a, *b);
    deliverTrigger(*b, *a, r.phase, *a, *b);
    return;
  }
  // A copy, so the changes made for an exit do not reach the pair table.
  Capture atoB = pairs_[r.pair].capture;
  if (r.phase == Phase::Exit) {
    // Parted: no points, the velocities as they are now.
    atoB.count = 0;
    auto velocity = [](const Collider& c) -> Vector3 {
      const Rigidbody* rb = c.link_.ownerBody;
      if (!rb || !rb->alive() || !rb->link_.body) return {};
      return toVector(rb->link_.body->getLinearVelocity());
    };
    atoB.velocityA = velocity(*a);
    atoB.velocityB = velocity(*b);
  }
  deliverCollision(*a, *b, r.phase, *a, *b, atoB);
  deliverCollision(*b, *a, r.phase, *a, *b, atoB);
}

void ContactDispatch3D::deliverTrigger(Collider& receiver, Collider& other, Phase phase, Collider& a, Collider& b) {
  const Contact3D c = contactOf(&other);
  const ContactKind3D k = kindOf(true, static_cast<int>(phase));
  auto call = [&](const ContactListeners3D::Entry& e) { tell(e, k, c); };
  tellReceiver(receiver, a, b, call);
}

void ContactDispatch3D::deliverCollision(Collider& receiver, Collider& other, Phase phase, Collider& a, Collider& b,
                                         const Capture& atoB) {
  const bool receiverIsA = &receiver == &a;
  Collision rec;
  rec.collider = &other;
  rec.otherCollider = &receiver;
  Rigidbody* otherBody = other.attachedRigidbody();
  // With no living body on the other side, the record names the other collider's own object
  // instead.
  if (otherBody && !otherBody->alive()) otherBody = nullptr;
  rec.rigidbody = otherBody;
  rec.gameObject = otherBody ? &otherBody->gameObject() : &other.gameObject();
  // If a moves at 3 along x and b rests, a is told -3 and b is told 3.
  rec.relativeVelocity = receiverIsA ? atoB.velocityB - atoB.velocityA : atoB.velocityA - atoB.velocityB;
  rec.contactCount = static_cast<size_t>(atoB.count);
  // Seen from each side, the normal points from the other party towards the receiver.
  const Vector3 normal = receiverIsA ? -atoB.normal : atoB.normal;
  for (size_t i = 0; i < rec.contactCount; ++i) rec.contacts[i] = {atoB.points[i], normal, atoB.separations[i]};
  // The contact points at rec on this stack frame, so a handler must not keep the pointer beyond
  // its call.
  const Contact3D c = contactOf(rec);
  const ContactKind3D k = kindOf(false, static_cast<int>(phase));
  auto call = [&](const ContactListeners3D::Entry& e) { tell(e, k, c); };
  tellReceiver(receiver, a, b, call);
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
    // There is no second collider here, so the one hit fills both places in the liveness checks.
    // The source is unknown to those checks and is tested in the call itself.
    tellReceiver(*c, *c, *c, [&](const ContactListeners3D::Entry& e) {
      if (source.alive()) tell(e, ContactKind3D::Particle, toHit);
    });
    // The handlers just run may have destroyed any of the three, so they are tested again before
    // the particle system's side is told.
    if (!source.alive() || !c->alive() || !hit.alive()) continue;
    const Contact3D toSource = particleContact3DOf(&hit);
    const std::vector<ContactListeners3D::Entry>& entries = particleListeners_.of(source);
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
      if (!source.alive() || !hit.alive()) break;
      if (entries[i].component->isActiveAndEnabled()) tell(entries[i], ContactKind3D::Particle, toSource);
    }
  }
  particleHits_.clear();
}

}  // namespace kestrane
