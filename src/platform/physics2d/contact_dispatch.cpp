#include "platform/physics2d/contact_dispatch.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/structure_changes.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

namespace {

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

Vector2 toVector(b2Vec2 v) { return {v.x, v.y}; }

Vector2 bodyVelocity(const b2Body* b) { return b ? toVector(b->GetLinearVelocity()) : Vector2{}; }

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
  if (begin && !heardBy(*ca, kindsOf(sensor), cb->gameObject()) && !heardBy(*cb, kindsOf(sensor), ca->gameObject()))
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
      if (!heardBy(*ca, kindsOf(sensor), cb->gameObject()) && !heardBy(*cb, kindsOf(sensor), ca->gameObject())) continue;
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
  auto touching = [](const ContactPair& p) { return p.touching > 0; };
  collectReports(touching);
  deliverReports([this](ContactPair& p, ContactPhase phase, Collider2D& a, Collider2D& b) { touch(p, phase, a, b); });
  removeParted(touching);
}

void ContactDispatch::clear() {
  structureSeen_ = structureChanges();
  recorded_.clear();
  clearPairs();
}

void ContactDispatch::touch(ContactPair& pair, ContactPhase phase, Collider2D& a, Collider2D& b) {
  if (phase == ContactPhase::Enter) {
    // As they came in, before the step resolved the impact.
    const ContactCapture& c = pair.capture;
    velocityA_ = c.velocityA;
    velocityB_ = c.velocityB;
    for (int i = 0; i < c.count; ++i) points_[pointCount_++] = {c.points[i], c.normal, c.separations[i]};
    return;
  }
  velocityA_ = bodyVelocity(a.link_.body);
  velocityB_ = bodyVelocity(b.link_.body);
  if (phase == ContactPhase::Stay) gatherTouching(a, b);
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
    for (int k = 0; k < c->GetManifold()->pointCount && pointCount_ < Collision2D::kMaxContacts; ++k)
      points_[pointCount_++] = {toVector(wm.points[k]), normal, wm.separations[k]};
  }
}

}  // namespace kestrane
