#include "platform/physics2d/contact_dispatch.h"

#include <algorithm>

#include "platform/engine/destroy_requests.h"
#include "platform/engine/game_object.h"
#include "platform/engine/structure_changes.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

namespace {

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The collider an id names, unless it has been destroyed.
Collider2D* live(Id id) {
  Handled* h = handles().resolve(id);
  if (!h || !h->alive()) return nullptr;
  return static_cast<Collider2D*>(static_cast<Component*>(h));
}

Vector2 toVector(b2Vec2 v) { return {v.x, v.y}; }

Vector2 bodyVelocity(const b2Body* b) { return b ? toVector(b->GetLinearVelocity()) : Vector2{}; }

ContactKind2D kindOf(bool trigger, uint8_t phase) {
  static constexpr ContactKind2D collision[] = {ContactKind2D::CollisionEnter, ContactKind2D::CollisionStay,
                                                ContactKind2D::CollisionExit};
  static constexpr ContactKind2D triggers[] = {ContactKind2D::TriggerEnter, ContactKind2D::TriggerStay,
                                               ContactKind2D::TriggerExit};
  return trigger ? triggers[phase] : collision[phase];
}

ContactKinds kindsOf(std::initializer_list<ContactKind2D> kinds) {
  ContactKinds s;
  for (ContactKind2D k : kinds) s |= k;
  return s;
}
const ContactKinds kCollisionKinds =
    kindsOf({ContactKind2D::CollisionEnter, ContactKind2D::CollisionStay, ContactKind2D::CollisionExit});
const ContactKinds kTriggerKinds =
    kindsOf({ContactKind2D::TriggerEnter, ContactKind2D::TriggerStay, ContactKind2D::TriggerExit});

// Hands one contact to a receiver: straight to the hook of its kind when it has one.
void tell(const ContactListeners::Entry& e, ContactKind2D k, const Contact2D& c) {
  if (e.typed) e.typed->OnContact2D(k, c);
  else reportContact(*e.listener, k, c);
}

}  // namespace

void ContactDispatch::BeginContact(b2Contact* contact) { record(contact, true); }
void ContactDispatch::EndContact(b2Contact* contact) { record(contact, false); }

void ContactDispatch::record(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = colliderOf(fa);
  Collider2D* cb = colliderOf(fb);
  if (!ca || !cb) return;
  const bool sensor = fa->IsSensor() || fb->IsSensor();
  // A pair nobody on either side would hear of in any phase is not followed at all. Its end is
  // always written down, so that a pair followed from its beginning is never left touching.
  if (begin && !heardBy(*ca, sensor ? kTriggerKinds : kCollisionKinds, cb->gameObject()) &&
      !heardBy(*cb, sensor ? kTriggerKinds : kCollisionKinds, ca->gameObject()))
    return;
  Recorded r{ca->id(), cb->id(), ca->madeOrder(), cb->madeOrder(), begin, sensor, {}};
  if (begin && !r.sensor) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    r.capture.count = contact->GetManifold()->pointCount;
    r.capture.normal = toVector(wm.normal);
    for (int i = 0; i < r.capture.count; ++i) {
      r.capture.points[i] = toVector(wm.points[i]);
      r.capture.separations[i] = wm.separations[i];
    }
  }
  if (begin) {
    r.capture.velocityA = toVector(fa->GetBody()->GetLinearVelocity());
    r.capture.velocityB = toVector(fb->GetBody()->GetLinearVelocity());
  }
  recorded_.push_back(r);
}

void ContactDispatch::applyRecorded() {
  for (const Recorded& r : recorded_) {
    bool swapped = r.madeB < r.madeA;
    Id a = swapped ? r.b : r.a, b = swapped ? r.a : r.b;
    int i = pairs_.find(a, b);
    if (r.begin) {
      if (i < 0) {
        i = pairs_.insert(a, b);
        pairs_[static_cast<size_t>(i)].madeA = swapped ? r.madeB : r.madeA;
        pairs_[static_cast<size_t>(i)].madeB = swapped ? r.madeA : r.madeB;
      }
      ContactPair& p = pairs_[static_cast<size_t>(i)];
      if (p.touching == 0) {
        p.began = true;
        p.trigger = r.sensor;
        p.capture = r.capture;
        if (swapped) {
          p.capture.normal = -p.capture.normal;
          std::swap(p.capture.velocityA, p.capture.velocityB);
        }
      }
      ++p.touching;
    } else if (i >= 0) {
      ContactPair& p = pairs_[static_cast<size_t>(i)];
      if (p.touching > 0) --p.touching;
    }
  }
  recorded_.clear();
}

void ContactDispatch::collectReports() {
  reports_.clear();
  for (size_t i = 0; i < pairs_.size(); ++i) {
    ContactPair& p = pairs_[i];
    auto add = [&](Phase phase, bool trigger, uint8_t order) {
      reports_.push_back({p.a, p.b, p.madeA, p.madeB, static_cast<uint32_t>(i), phase, trigger, order});
    };
    bool now = p.touching > 0;
    if (!p.reported) {
      if (now) {
        add(Phase::Enter, p.trigger, 0);
        p.reported = true;
        p.reportedTrigger = p.trigger;
      } else if (p.began) {  // touched and parted within one step
        add(Phase::Enter, p.trigger, 0);
        add(Phase::Exit, p.trigger, 1);
      }
    } else if (!now) {
      add(Phase::Exit, p.reportedTrigger, 0);
      p.reported = false;
    } else if (p.began && p.trigger != p.reportedTrigger) {  // turned into a trigger or back
      add(Phase::Exit, p.reportedTrigger, 0);
      add(Phase::Enter, p.trigger, 1);
      p.reportedTrigger = p.trigger;
    } else {
      // Still touching, also when Box2D briefly lost the contact while fixtures were rebuilt.
      add(Phase::Stay, p.reportedTrigger, 0);
    }
    p.began = false;
  }
  std::sort(reports_.begin(), reports_.end(), [](const Report& x, const Report& y) {
    if (x.madeA != y.madeA) return x.madeA < y.madeA;
    if (x.madeB != y.madeB) return x.madeB < y.madeB;
    return x.order < y.order;
  });
}

void ContactDispatch::beforeStep(b2World& world) {
  if (structureSeen_ == structureChanges()) return;
  structureSeen_ = structureChanges();
  // What Box2D reported since the last step (fixtures remade between steps end their contacts)
  // is counted first, so that the pairs taken up count only the fixture contacts touching now.
  applyRecorded();
  takeUpHeardPairs(world);
}

void ContactDispatch::takeUpHeardPairs(b2World& world) {
  const size_t followed = pairs_.size();
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Collider2D* ca = colliderOf(fa);
    Collider2D* cb = colliderOf(fb);
    if (!ca || !cb) continue;
    // A pair is kept in the order its colliders were made, as applyRecorded() keeps it.
    if (Collider2D::madeBefore(*cb, *ca)) std::swap(ca, cb);
    const Id a = ca->id(), b = cb->id();
    int i = pairs_.find(a, b);
    if (i >= 0 && static_cast<size_t>(i) < followed) continue;  // followed already, its fixtures counted
    if (i < 0) {
      const bool sensor = fa->IsSensor() || fb->IsSensor();
      const ContactKinds kinds = sensor ? kTriggerKinds : kCollisionKinds;
      if (!heardBy(*ca, kinds, cb->gameObject()) && !heardBy(*cb, kinds, ca->gameObject())) continue;
      i = pairs_.insert(a, b);
      ContactPair& p = pairs_[static_cast<size_t>(i)];
      p.madeA = ca->madeOrder();
      p.madeB = cb->madeOrder();
      p.trigger = p.reportedTrigger = sensor;
      p.reported = true;  // under way: stays from now on, then the exit
    }
    ++pairs_[static_cast<size_t>(i)].touching;
  }
}

void ContactDispatch::afterStep() {
  applyRecorded();
  collectReports();
  for (const Report& r : reports_) deliver(r);
  pairs_.removeParted();
}

void ContactDispatch::clear() {
  structureSeen_ = structureChanges();
  recorded_.clear();
  pairs_.clear();
  reports_.clear();
}

template <class Call>
void ContactDispatch::tellObject(GameObject& o, ContactListeners& listeners, Collider2D& a, Collider2D& b,
                                 Call&& call) {
  // Components added by a handler hear from the next contact on; until the end of the frame the
  // list only grows, so the first n entries stay the same even when a handler's addition has the
  // list worked out again.
  const std::vector<ContactListeners::Entry>& entries = listeners.of(o);
  const size_t n = entries.size();
  for (size_t i = 0; i < n; ++i) {
    if (!a.alive() || !b.alive() || !o.alive()) return;
    const ContactListeners::Entry& e = entries[i];
    if (e.component->isActiveAndEnabled()) call(e);
  }
}

// The receiver's own object, then its body's object when the body sits on an ancestor.
template <class Call>
void ContactDispatch::tellReceiver(Collider2D& receiver, Collider2D& a, Collider2D& b, Call&& call) {
  GameObject& own = receiver.gameObject();
  tellObject(own, receiver.link_.ownListeners, a, b, call);
  Rigidbody2D* rb = receiver.attachedRigidbody();
  if (rb && rb->alive() && &rb->gameObject() != &own)
    tellObject(rb->gameObject(), receiver.link_.bodyListeners, a, b, call);
}

bool ContactDispatch::heardBy(Collider2D& receiver, ContactKinds kind, const GameObject& party) {
  auto hearing = [&](const ContactListeners::Entry& e) { return e.listener->hears(kind) && e.listener->hearsFrom(party.tag); };
  GameObject& own = receiver.gameObject();
  for (const ContactListeners::Entry& e : receiver.link_.ownListeners.of(own))
    if (hearing(e)) return true;
  Rigidbody2D* rb = receiver.attachedRigidbody();
  if (rb && rb->alive() && &rb->gameObject() != &own)
    for (const ContactListeners::Entry& e : receiver.link_.bodyListeners.of(rb->gameObject()))
      if (hearing(e)) return true;
  return false;
}

ContactKinds ContactDispatch::kindsHeardBy(Collider2D& receiver) {
  ContactKinds kinds;
  GameObject& own = receiver.gameObject();
  for (const ContactListeners::Entry& e : receiver.link_.ownListeners.of(own)) kinds |= e.listener->heardKinds();
  Rigidbody2D* rb = receiver.attachedRigidbody();
  if (rb && rb->alive() && &rb->gameObject() != &own)
    for (const ContactListeners::Entry& e : receiver.link_.bodyListeners.of(rb->gameObject()))
      kinds |= e.listener->heardKinds();
  return kinds;
}

void ContactDispatch::deliver(const Report& r) {
  // Bodies at rest against each other report a stay every step, which few listeners act on.
  // Who listens to a pair is worked out again only once the scene's structure has changed, and
  // a pair nobody listens to is passed by without reaching its colliders.
  const ContactKinds kind = kindOf(r.trigger, static_cast<uint8_t>(r.phase));
  ContactPair& pair = pairs_[r.pair];
  const uint64_t structure = structureChanges() + destroyRequests();
  if (pair.heardAt == structure && !pair.heard.any(kind)) return;
  Collider2D* a = live(r.a);
  Collider2D* b = live(r.b);
  if (!a || !b) return;
  if (r.phase == Phase::Stay && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled())) return;
  if (pair.heardAt != structure) {
    pair.heard = kindsHeardBy(*a);
    pair.heard |= kindsHeardBy(*b);
    pair.heardAt = structure;
  }
  if (!pair.heard.any(kind)) return;
  if (r.trigger) {
    deliverTrigger(*a, *b, r.phase, *a, *b);
    deliverTrigger(*b, *a, r.phase, *a, *b);
    return;
  }
  ContactCapture atoB;
  mergedCount_ = 0;
  if (r.phase == Phase::Enter) {
    atoB = pair.capture;
    for (int i = 0; i < atoB.count; ++i)
      merged_[mergedCount_++] = {atoB.points[i], atoB.normal, atoB.separations[i]};
  } else {
    atoB.velocityA = bodyVelocity(a->link_.body);
    atoB.velocityB = bodyVelocity(b->link_.body);
    if (r.phase == Phase::Stay) gatherTouching(*a, *b);
  }
  deliverCollision(*a, *b, r.phase, *a, *b, atoB);
  deliverCollision(*b, *a, r.phase, *a, *b, atoB);
}

void ContactDispatch::gatherTouching(Collider2D& a, Collider2D& b) {
  b2Body* ba = a.link_.body;
  b2Body* bb = b.link_.body;
  if (!ba || !bb) return;
  // A dynamic body touches few things; a wall may touch hundreds.
  b2Body* walk = ba->GetType() == b2_dynamicBody ? ba : bb;
  for (b2ContactEdge* e = walk->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (!c->IsTouching()) continue;
    Collider2D* fa = colliderOf(c->GetFixtureA());
    Collider2D* fb = colliderOf(c->GetFixtureB());
    bool forward = fa == &a && fb == &b;
    if (!forward && !(fa == &b && fb == &a)) continue;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    Vector2 normal = forward ? toVector(wm.normal) : -toVector(wm.normal);
    for (int k = 0; k < c->GetManifold()->pointCount && mergedCount_ < Collision2D::kMaxContacts; ++k)
      merged_[mergedCount_++] = {toVector(wm.points[k]), normal, wm.separations[k]};
  }
}

void ContactDispatch::deliverTrigger(Collider2D& receiver, Collider2D& other, Phase phase, Collider2D& a,
                                     Collider2D& b) {
  const Contact2D c = contactOf(&other);
  const ContactKind2D k = kindOf(true, static_cast<uint8_t>(phase));
  auto call = [&](const ContactListeners::Entry& e) { tell(e, k, c); };
  tellReceiver(receiver, a, b, call);
}

void ContactDispatch::deliverCollision(Collider2D& receiver, Collider2D& other, Phase phase, Collider2D& a,
                                       Collider2D& b, const ContactCapture& atoB) {
  bool receiverIsA = &receiver == &a;
  Collision2D rec;
  rec.collider = &other;
  rec.otherCollider = &receiver;
  Rigidbody2D* otherBody = other.attachedRigidbody();
  if (otherBody && !otherBody->alive()) otherBody = nullptr;
  rec.rigidbody = otherBody;
  rec.gameObject = otherBody ? &otherBody->gameObject() : &other.gameObject();
  rec.relativeVelocity = receiverIsA ? atoB.velocityB - atoB.velocityA : atoB.velocityA - atoB.velocityB;
  rec.contactCount = mergedCount_;
  for (size_t i = 0; i < mergedCount_; ++i) {
    rec.contacts[i] = merged_[i];
    // Seen from each side, the normal points from the other party towards the receiver.
    if (receiverIsA) rec.contacts[i].normal = -rec.contacts[i].normal;
  }
  const Contact2D c = contactOf(rec);
  const ContactKind2D k = kindOf(false, static_cast<uint8_t>(phase));
  auto call = [&](const ContactListeners::Entry& e) { tell(e, k, c); };
  tellReceiver(receiver, a, b, call);
}

}  // namespace kestrane
