#include "platform/physics2d/physics2d_world.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/destroy_requests.h"
#include "platform/engine/field_writes.h"
#include "platform/engine/float_text.h"
#include "platform/engine/structure_changes.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/fixture_builder.h"
#include "platform/physics2d/physics_values.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2BodyType toB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool wantsBody(const Rigidbody2D& rb) { return rb.alive() && rb.isActiveAndEnabled(); }

bool sameOutline(const Outline2D& o, const ColliderLink& l) {
  return o.kind == l.kind && o.offset == l.offset && o.radius == l.radius && o.count == l.points.size() &&
         std::equal(o.points, o.points + o.count, l.points.begin());
}

// Whether the collider's outline is still the one its fixtures were made from. A kind that
// gives its shape numbers is told by them and the offset, without making its outline.
bool sameShape(const Collider2D& c, const ColliderLink& l) {
  Vector2 numbers;
  if (l.hasShapeNumbers && c.shapeNumbers(numbers)) return numbers == l.shapeNumbers && c.offset == l.offset;
  return sameOutline(c.outline(), l);
}

// One warning per object for the rest of the run; Box2D is never given the value.
void warnOutOfReach(const GameObject& o, bool& warned) {
  if (warned) return;
  warned = true;
  engine().log.warning("Physics: " + o.path() +
                       " was given a position, angle or velocity that is not a finite number or lies out of the "
                       "physics' reach: it keeps its last valid one");
}

// Puts the object back where its body last was, for a pose Box2D could not be given.
PlanarPose keepInReach(GameObject& o, const PlanarPose& bad, const PlanarPose& last, bool& warned) {
  warnOutOfReach(o, warned);
  writePlanarPose(o.transform(), bad, last);
  return last;
}

// A point of the outline [first, end) that lies, as placed on its body, past the physics' reach:
// the segments or pieces through it are not made. One warning per collider for the rest of the
// run, as for a shape edited away; the rest of the shape still touches.
void warnPointsOutOfReach(const Collider2D& c, const Outline2D& o, const Affine2D& placement, size_t first, size_t end,
                          bool& warned) {
  if (warned || o.kind == Outline2D::Kind::Circle) return;
  for (size_t i = first; i < end && i < o.count; ++i) {
    if (withinReach(placement(o.point(i)))) continue;
    warned = true;
    engine().log.warning(c.type().name + " on " + c.gameObject().path() + " has point " + std::to_string(i) +
                         " out of the physics' reach: the parts of its shape through it touch nothing");
    return;
  }
}

// Content's SetField writes fields by name, past the fields' own marks.
void fieldWrittenByName(Component& c) {
  if (auto* collider = dynamic_cast<Collider2D*>(&c)) Physics2DWorld::instance().changed(*collider);
  else if (auto* rb = dynamic_cast<Rigidbody2D*>(&c)) Physics2DWorld::instance().changed(*rb);
}

}  // namespace

Physics2DWorld& Physics2DWorld::instance() {
  static Physics2DWorld* w = [] {
    auto* p = new Physics2DWorld();
    engine().addSystem(p);
    addFieldWriteHook(&fieldWrittenByName);
    return p;
  }();
  return *w;
}

void SyncMark::queue() { world_->markChanged(*this); }

// A row joins the list of changed rows at its first mark since the last sync; the list has room
// for every row, so no write allocates.
void Physics2DWorld::markChanged(SyncMark& m) {
  if (m.body_) {
    if (m.slot_ >= rowChanged_.size()) return;
    uint8_t& changed = rowChanged_[m.slot_];
    if (changed & m.bit_) return;
    if (!changed) changedRows_.push_back(m.slot_);
    changed |= m.bit_;
    return;
  }
  if (m.slot_ >= colliderChanged_.size() || (colliderChanged_[m.slot_] & m.bit_)) return;
  if (!colliderChanged_[m.slot_]) changedColliders_.push_back(m.slot_);
  colliderChanged_[m.slot_] |= m.bit_;
}

void Physics2DWorld::changed(Collider2D& c) {
  queriesInLine_ = false;
  c.link_.mark.touch();
}

// A body's enabled flag may be among the fields written: what hangs on it may change.
void Physics2DWorld::changed(Rigidbody2D&) { changed(); }

void Physics2DWorld::dirtyMass(Rigidbody2D& rb) {
  state(rb).massDirty = true;
  rb.mark_.touch();
}

bool Physics2DWorld::registered(const Rigidbody2D& rb) { return rb.mark_.world_ != nullptr; }
uint32_t Physics2DWorld::slotOf(const Rigidbody2D& rb) { return rb.motionMark_.slot_; }

const b2Body* Physics2DWorld::box2dBody(const Rigidbody2D& rb) const {
  return registered(rb) ? row(rb).body : nullptr;
}

// The colliders' marks follow their places in the list, and the flags with them.
void Physics2DWorld::renumberColliders() {
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->link_.mark.slot_ = static_cast<uint32_t>(i);
}

Rigidbody2D* Physics2DWorld::bodyFor(const GameObject& o) {
  for (const GameObject* g = &o; g; g = g->parent())
    for (const auto& c : g->components())
      if (c->alive())
        if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) return rb;
  return nullptr;
}

// A body switched on may take over colliders from the body above it: everything is looked at.
void Physics2DWorld::add(Rigidbody2D& rb) {
  rb.transform().watch();
  queriesInLine_ = false;
  everything_ = true;
  if (registered(rb)) return;
  const auto slot = static_cast<uint32_t>(rows_.size());
  for (SyncMark* m : {&rb.mark_, &rb.motionMark_}) {
    m->world_ = this;
    m->body_ = true;
    m->slot_ = slot;
  }
  rb.motionMark_.bit_ = kMotionChanged;
  BodyRow r;
  r.rb = &rb;
  r.transform = &rb.transform();
  rows_.push_back(r);
  BodyState s;
  s.joined = joins_++;
  states_.push_back(s);
  rowChanged_.push_back(0);
  joinOrder_.push_back(slot);
  // Every row can be in the changed lists at once: no write or step allocates.
  if (changedRows_.capacity() < rows_.size()) {
    changedRows_.reserve(2 * rows_.size());
    orderedRows_.reserve(2 * rows_.size());
  }
  waiting_.push_back(&rb);
}

void Physics2DWorld::add(Collider2D& c) {
  c.transform().watch();
  queriesInLine_ = false;
  if (!c.link_.registered) {
    c.link_.registered = true;
    c.link_.mark.world_ = this;
    c.link_.mark.body_ = false;
    c.link_.mark.slot_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(&c);
    colliderChanged_.push_back(0);
    if (changedColliders_.capacity() < colliders_.size()) changedColliders_.reserve(2 * colliders_.size());
  }
  c.link_.mark.touch();
}

void Physics2DWorld::forget(Rigidbody2D& rb) {
  if (!registered(rb)) return;
  if (row(rb).body) destroyBody(rb);
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &rb), waiting_.end());
  removeRow(slotOf(rb));
}

// The last row takes the place of the one removed; only its component's marks and its places
// in the two lists of rows change.
void Physics2DWorld::removeRow(uint32_t slot) {
  Rigidbody2D& gone = *rows_[slot].rb;
  gone.mark_.world_ = gone.motionMark_.world_ = nullptr;
  if (rowChanged_[slot]) changedRows_.erase(std::find(changedRows_.begin(), changedRows_.end(), slot));
  joinOrder_.erase(std::find(joinOrder_.begin(), joinOrder_.end(), slot));
  const auto last = static_cast<uint32_t>(rows_.size() - 1);
  if (slot != last) {
    rows_[slot] = rows_[last];
    states_[slot] = states_[last];
    rowChanged_[slot] = rowChanged_[last];
    Rigidbody2D& moved = *rows_[slot].rb;
    moved.mark_.slot_ = moved.motionMark_.slot_ = slot;
    *std::find(joinOrder_.begin(), joinOrder_.end(), last) = slot;
    if (rowChanged_[slot]) *std::find(changedRows_.begin(), changedRows_.end(), last) = slot;
  }
  rows_.pop_back();
  states_.pop_back();
  rowChanged_.pop_back();
}

void Physics2DWorld::clearChangedRows() {
  for (const uint32_t i : changedRows_) rowChanged_[i] = 0;
  changedRows_.clear();
}

void Physics2DWorld::forget(Collider2D& c) {
  if (!c.link_.registered) return;
  removeFixtures(c);
  const size_t slot = c.link_.mark.slot_;
  // The colliders after it move one place down, in the list of changed ones too.
  std::erase(changedColliders_, static_cast<uint32_t>(slot));
  for (uint32_t& i : changedColliders_)
    if (i > slot) --i;
  colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(slot));
  colliderChanged_.erase(colliderChanged_.begin() + static_cast<std::ptrdiff_t>(slot));
  c.link_.registered = false;
  c.link_.mark.world_ = nullptr;
  renumberColliders();
}

void Physics2DWorld::ensureWorld() {
  if (world_) return;
  Vector2 g = engine().settings.gravity;
  world_ = std::make_unique<b2World>(b2Vec2(g.x, g.y));
  world_->SetContactListener(&contacts_);
  filter_.world = world_.get();
  filter_.crowded = false;
  world_->SetContactFilter(&filter_);
}

bool Physics2DWorld::PairLimit::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  if (!b2ContactFilter::ShouldCollide(a, b)) return false;
  if (world->GetContactCount() < kMaxTouchingPairs) return true;
  crowded = true;
  return false;
}

void Physics2DWorld::simulate(float dt) {
  if (!world_ && rows_.empty() && colliders_.empty()) return;
  if (everyStepFull_) everything_ = true;
  sync();
  contacts_.beforeStep(*world_);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  boundsValid_ = false;
  pullBodies();
  // The transforms the step wrote agree with the bodies: the world is still in line.
  inLineAt_ = Transform::watchedWrites();
  stepped_ = true;
}

void Physics2DWorld::reportContacts() {
  if (!stepped_) return;
  stepped_ = false;
  contacts_.afterStep();
}

void Physics2DWorld::sync() {
  if (!world_ && rows_.empty() && colliders_.empty()) return;
  ensureWorld();
  if (world_->IsLocked()) return;
  Vector2 g = engine().settings.gravity;
  if (withinReach(g)) world_->SetGravity({g.x, g.y});
  if (!needsFullSync()) {
    syncChanged();
#ifdef KESTRANE_SYNC_CHECK
    const std::string difference = outOfLine();
    if (!difference.empty()) {
      std::fprintf(stderr, "sync check: after a sync of what changed, %s\n", difference.c_str());
      std::abort();
    }
#endif
  } else {
    // Bodies first, so that colliders find the body they belong to; bodies that go away last,
    // once no collider hangs on them. Bodies in the order they joined, which Box2D's order of
    // contacts follows.
    createWantedBodies();
    for (Collider2D* c : colliders_) syncCollider(*c);
    nestedBodies_ = 0;
    for (const uint32_t i : joinOrder_) {
      BodyRow& r = rows_[i];
      Rigidbody2D* rb = r.rb;
      if (!r.body) continue;
      if (!wantsBody(*rb)) {
        destroyBody(*rb);
        waiting_.push_back(rb);
        continue;
      }
      syncBody(*rb, true, rowChanged_[i] & kMotionChanged);
      r.nested = rb->gameObject().parent() != nullptr;
      if (r.nested) ++nestedBodies_;
    }
    clearChangedRows();
    std::fill(colliderChanged_.begin(), colliderChanged_.end(), 0);
    changedColliders_.clear();
    everything_ = false;
    destroysSeen_ = destroyRequests();
  }
  inLineAt_ = Transform::watchedWrites();
  queriesInLine_ = true;
}

bool Physics2DWorld::needsFullSync() const {
  return everything_ || destroysSeen_ != destroyRequests() || inLineAt_ != Transform::watchedWrites() ||
         std::any_of(waiting_.begin(), waiting_.end(), [](Rigidbody2D* rb) { return wantsBody(*rb); });
}

// Nothing moved but what the physics moved, nothing went away or came: only the marked bodies
// and colliders can differ from Box2D, and they are brought in line from the lists of what was
// marked. Colliders, and bodies with more than their velocities written, in the order a full
// sync takes them (Box2D's order of contacts follows what is retyped or moved); bodies with only
// their velocities written, as the ball actions do every step, in the order of their writes,
// which Box2D's results do not depend on.
void Physics2DWorld::syncChanged() {
  if (!changedColliders_.empty()) {
    // In the order they joined, which their places keep. A sync that marks another collider
    // leaves it for the next one.
    std::sort(changedColliders_.begin(), changedColliders_.end());
    const size_t walked = changedColliders_.size();
    for (size_t k = 0; k < walked; ++k) {
      const uint32_t i = changedColliders_[k];
      colliderChanged_[i] = 0;
      syncCollider(*colliders_[i]);
    }
    changedColliders_.erase(changedColliders_.begin(), changedColliders_.begin() + static_cast<std::ptrdiff_t>(walked));
  }
  if (changedRows_.empty()) return;
  orderedRows_.clear();
  const size_t n = changedRows_.size();
  for (size_t k = 0; k < n; ++k) {
    const uint32_t i = changedRows_[k];
    BodyRow& r = rows_[i];
    if (rowChanged_[i] != kMotionChanged) {
      orderedRows_.push_back(i);
      continue;
    }
    rowChanged_[i] = 0;
    if (r.body) pushMotion(*r.rb, r.body);
  }
  changedRows_.clear();
  if (orderedRows_.empty()) return;
  std::sort(orderedRows_.begin(), orderedRows_.end(),
            [this](uint32_t a, uint32_t b) { return states_[a].joined < states_[b].joined; });
  for (const uint32_t i : orderedRows_) {
    BodyRow& r = rows_[i];
    const uint8_t what = rowChanged_[i];
    rowChanged_[i] = 0;
    if (!r.body) continue;
    Rigidbody2D& rb = *r.rb;
    // Switching a body's object off or destroying it makes a full sync; only its own flag,
    // written past setEnabled, is left to see here (or at the next full sync). What hung on it
    // is looked at next time.
    if (!rb.enabled) {
      destroyBody(rb);
      waiting_.push_back(&rb);
      everything_ = true;
      continue;
    }
    syncBody(rb, false, what & kMotionChanged);
  }
}

void Physics2DWorld::syncBody(Rigidbody2D& rb, bool pose, bool velocitiesWritten) {
  pushBodyState(rb, velocitiesWritten);
  if (pose) pushBodyPose(rb);
  if (state(rb).massDirty) applyMass(rb);
}

void Physics2DWorld::syncForQueries() {
  if (queriesInLine_ && changedColliders_.empty() && !needsFullSync()) return;
  sync();
}

// Only the bodies waiting for one can need a Box2D body; they get it in the order they joined.
void Physics2DWorld::createWantedBodies() {
  if (std::none_of(waiting_.begin(), waiting_.end(), [](Rigidbody2D* rb) { return wantsBody(*rb); })) return;
  for (const uint32_t i : joinOrder_)
    if (!rows_[i].body && wantsBody(*rows_[i].rb)) createBody(*rows_[i].rb);
  waiting_.erase(
      std::remove_if(waiting_.begin(), waiting_.end(), [this](Rigidbody2D* rb) { return row(*rb).body; }),
      waiting_.end());
}

void Physics2DWorld::createBody(Rigidbody2D& rb) {
  BodyState& l = state(rb);
  GameObject& o = rb.gameObject();
  PlanarPose pose = planarPose(o.transform());
  if (!withinReach(pose)) pose = keepInReach(o, pose, PlanarPose{}, l.warnedOutOfReach);
  if (!withinReach(rb.velocity)) {
    warnOutOfReach(o, l.warnedOutOfReach);
    rb.velocity.setRaw({});
  }
  if (!withinReach(rb.angularVelocity)) {
    warnOutOfReach(o, l.warnedOutOfReach);
    rb.angularVelocity.raw() = 0;
  }
  if (!std::isfinite(rb.gravityScale.get())) rb.gravityScale.raw() = 1;
  b2BodyDef def;
  def.type = toB2(rb.bodyType);
  def.position.Set(pose.x, pose.y);
  def.angle = pose.angle;
  def.linearVelocity.Set(rb.velocity.x, rb.velocity.y);
  // Box2D keeps turning a fixed-rotation body at whatever spin it is given.
  def.angularVelocity = rb.freezeRotation ? 0.0f : rb.angularVelocity * kDeg2Rad;
  def.linearDamping = std::fmax(0.0f, rb.drag);
  def.angularDamping = std::fmax(0.0f, rb.angularDrag);
  def.gravityScale = rb.gravityScale;
  def.fixedRotation = rb.freezeRotation;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  BodyRow& m = row(rb);
  m.body = world_->CreateBody(&def);
  m.pose = pose;
  m.transformKey = transformChainKey(o);
  m.awake = true;
  l.type = rb.bodyType;
  l.mass = rb.mass;
  l.drag = rb.drag;
  l.angularDrag = rb.angularDrag;
  l.gravityScale = rb.gravityScale;
  l.freezeRotation = rb.freezeRotation;
  l.massDirty = true;
}

void Physics2DWorld::destroyBody(Rigidbody2D& rb) {
  BodyRow& r = row(rb);
  b2Body* b = r.body;
  BodyState& s = state(rb);
  if (s.shapelessColliders > 0) {
    for (Collider2D* c : colliders_)
      if (c->link_.built && c->link_.body == b) {
        c->link_.body = nullptr;
        c->link_.rigidbody = nullptr;
        c->link_.built = false;
      }
    s.shapelessColliders = 0;
  }
  // Box2D frees the fixtures with the body: their colliders must forget them first.
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (Collider2D* c = colliderOf(f)) {
      c->link_.fixtures.clear();
      c->link_.body = nullptr;
      c->link_.rigidbody = nullptr;
      c->link_.built = false;
    }
  }
  world_->DestroyBody(b);
  r.body = nullptr;
  structureChanged();  // colliders left without their body
  boundsValid_ = false;
}

void Physics2DWorld::pushBodyState(Rigidbody2D& rb, bool velocitiesWritten) {
  BodyState& l = state(rb);
  b2Body* b = row(rb).body;
  if (rb.bodyType != l.type) {
    b->SetType(toB2(rb.bodyType));
    l.massDirty = true;
  }
  l.type = rb.bodyType;
  if (rb.freezeRotation != l.freezeRotation) {
    b->SetFixedRotation(rb.freezeRotation);
    l.freezeRotation = rb.freezeRotation;
    l.massDirty = true;
  }
  if (rb.mass != l.mass) l.massDirty = true;
  if (rb.drag != l.drag) b->SetLinearDamping(std::fmax(0.0f, l.drag = rb.drag));
  if (rb.angularDrag != l.angularDrag) b->SetAngularDamping(std::fmax(0.0f, l.angularDrag = rb.angularDrag));
  if (rb.gravityScale != l.gravityScale) {
    if (std::isfinite(rb.gravityScale.get())) b->SetGravityScale(l.gravityScale = rb.gravityScale);
    else rb.gravityScale.raw() = l.gravityScale;
  }
  if (velocitiesWritten) pushMotion(rb, b);
}

// Velocities written since the last sync. Box2D holds the ones it was last given or last
// reported: a write that left them so gives it nothing, and a spin left as reported keeps
// Box2D's own number (from radians to degrees and back need not give the same one). A value
// Box2D cannot hold is never given to it: the body keeps the one it has.
void Physics2DWorld::pushMotion(Rigidbody2D& rb, b2Body* b) {
  const b2Vec2& v = b->GetLinearVelocity();
  if (rb.velocity.x != v.x || rb.velocity.y != v.y) {
    if (withinReach(rb.velocity)) {
      b->SetLinearVelocity({rb.velocity.x, rb.velocity.y});
    } else {
      warnOutOfReach(rb.gameObject(), state(rb).warnedOutOfReach);
      rb.velocity.setRaw({v.x, v.y});
    }
  }
  // In the units the write-back reports it in.
  const float spin = b->GetAngularVelocity() * kRad2Deg;
  if (rb.angularVelocity != spin) {
    if (withinReach(rb.angularVelocity)) {
      b->SetAngularVelocity(rb.freezeRotation ? 0.0f : rb.angularVelocity * kDeg2Rad);
    } else {
      warnOutOfReach(rb.gameObject(), state(rb).warnedOutOfReach);
      rb.angularVelocity.raw() = spin;
    }
  }
}

void Physics2DWorld::pushBodyPose(Rigidbody2D& rb) {
  BodyState& l = state(rb);
  BodyRow& m = row(rb);
  uint64_t key = transformChainKey(rb.gameObject());
  if (key == m.transformKey) return;
  m.transformKey = key;
  PlanarPose p = planarPose(rb.gameObject().transform());
  if (p == m.pose) return;
  if (!withinReach(p)) {
    keepInReach(rb.gameObject(), p, m.pose, l.warnedOutOfReach);
    m.transformKey = transformChainKey(rb.gameObject());
    return;
  }
  m.body->SetTransform({p.x, p.y}, p.angle);
  if (m.body->GetType() != b2_staticBody) m.body->SetAwake(true);
  m.pose = p;
  boundsValid_ = false;
}

void Physics2DWorld::applyMass(Rigidbody2D& rb) {
  BodyState& l = state(rb);
  l.massDirty = false;
  l.mass = rb.mass;
  b2Body* b = row(rb).body;
  if (b->GetType() != b2_dynamicBody) return;
  // The shapes give the centre and the spread of the mass; the body's field gives the amount.
  float total = 0, inertia = 0;
  b2Vec2 centre(0, 0);
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetDensity() <= 0) continue;
    b2MassData md;
    f->GetMassData(&md);
    total += md.mass;
    centre += md.mass * md.center;
    inertia += md.I;
  }
  b2MassData md;
  md.mass = std::fmax(rb.mass, 1e-4f);
  if (total > 0) {
    md.center = (1.0f / total) * centre;
    md.I = inertia * (md.mass / total);
  } else {
    md.center.SetZero();
    md.I = 0;
  }
  b->SetMassData(&md);
}

void Physics2DWorld::syncCollider(Collider2D& c) {
  ColliderLink& l = c.link_;
  GameObject& o = c.gameObject();
  bool want = c.isActiveAndEnabled();
  Rigidbody2D* rb = nullptr;
  bool onOwnObject = false;
  if (want) {
    // A live body on the collider's own object is the nearest one there can be.
    onOwnObject = l.rigidbody && l.rigidbody->alive() && &l.rigidbody->gameObject() == &o;
    rb = onOwnObject ? l.rigidbody : bodyFor(o);
    onOwnObject = rb && &rb->gameObject() == &o;
  }
  if (rb && !(wantsBody(*rb) && row(*rb).body)) want = false;  // under a switched-off body
  if (!want) {
    removeFixtures(c);
    return;
  }
  if (l.built && l.rigidbody != rb) removeFixtures(c);
  if (rb && !onOwnObject) row(*rb).carriesChildColliders = true;
  if (!l.built) {
    buildFixtures(c, rb);
    return;
  }
  bool rebuild = !sameShape(c, l) || c.isTrigger != l.trigger;
  uint64_t key = transformChainKey(o);
  // On its body's own object, untouched since the physics last wrote the body's pose to it:
  // the collider moved with the body and sits where it sat on it.
  if (onOwnObject && key == row(*rb).transformKey) l.transformKey = key;
  if (!rebuild && key != l.transformKey) {
    l.transformKey = key;
    if (l.ownsBody) {
      PlanarPose p = planarPose(o.transform());
      if (!withinReach(p)) {
        p = keepInReach(o, p, l.ownPose, l.warnedOutOfReach);
        l.transformKey = key = transformChainKey(o);
      }
      if (p != l.ownPose) {
        l.body->SetTransform({p.x, p.y}, p.angle);
        l.ownPose = p;
        boundsValid_ = false;
      }
    }
    rebuild = !localToBodyFrame(o, rb ? rb->gameObject() : o).near(l.placement);
  }
  if (rebuild) {
    removeFixtures(c);
    buildFixtures(c, rb);
    return;
  }
  if (c.sharedMaterial != l.material) {
    l.material = c.sharedMaterial;
    for (b2Fixture* f : l.fixtures) {
      f->SetFriction(std::fmax(0.0f, l.material.friction));
      f->SetRestitution(std::fmax(0.0f, l.material.bounciness));
    }
    for (b2ContactEdge* e = l.body->GetContactList(); e; e = e->next) {
      Collider2D* a = colliderOf(e->contact->GetFixtureA());
      Collider2D* b = colliderOf(e->contact->GetFixtureB());
      if (a != &c && b != &c) continue;
      e->contact->ResetFriction();
      e->contact->ResetRestitution();
    }
  }
}

void Physics2DWorld::buildFixtures(Collider2D& c, Rigidbody2D* rb) {
  ColliderLink& l = c.link_;
  GameObject& o = c.gameObject();
  l.rigidbody = rb;
  structureChanged();  // the collider's body, and with it who hears its contacts
  if (rb) {
    l.body = row(*rb).body;
    l.ownsBody = false;
    dirtyMass(*rb);
  } else {
    l.ownPose = planarPose(o.transform());
    if (!withinReach(l.ownPose)) l.ownPose = keepInReach(o, l.ownPose, PlanarPose{}, l.warnedOutOfReach);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(l.ownPose.x, l.ownPose.y);
    def.angle = l.ownPose.angle;
    l.body = world_->CreateBody(&def);
    l.ownsBody = true;
  }
  l.transformKey = transformChainKey(o);
  l.placement = localToBodyFrame(o, rb ? rb->gameObject() : o);
  Outline2D outline = c.outline();
  if (!sameOutline(outline, l)) {
    l.kind = outline.kind;
    l.offset = outline.offset;
    l.radius = outline.radius;
    l.points.assign(outline.points, outline.points + outline.count);
    splitOutline(outline, l.pieces);
  }
  l.hasShapeNumbers = c.shapeNumbers(l.shapeNumbers);
  l.trigger = c.isTrigger;
  l.material = c.sharedMaterial;
  makeFixtures(*l.body, c, outline, l, l.fixtures, &l.segmentFixture, &l.fixtureSegment);
  l.built = true;
  if (!l.fixtures.empty()) warnPointsOutOfReach(c, outline, l.placement, 0, outline.count, l.warnedPointOutOfReach);
  if (l.fixtures.empty()) {
    if (rb) ++state(*rb).shapelessColliders;
    if (!l.warnedShapeless)
      engine().log.warning(c.type().name + " on " + o.path() +
                           " has no shape the physics can use (no extent, or out of reach): it touches nothing");
    l.warnedShapeless = true;
  } else {
    l.warnedShapeless = false;
  }
  boundsValid_ = false;
  // The listeners are found now rather than at the first contact, so that a step in which a
  // collider is first touched allocates nothing.
  l.ownListeners.of(o);
  if (rb && &rb->gameObject() != &o) l.bodyListeners.of(rb->gameObject());
}

bool Physics2DWorld::rebuild(Collider2D& c) {
  ColliderLink& l = c.link_;
  if (!world_ || world_->IsLocked() || !l.built) return false;
  Rigidbody2D* rb = l.rigidbody;
  removeFixtures(c);
  buildFixtures(c, rb);
  return true;
}

bool Physics2DWorld::rebuildSegments(Collider2D& c, size_t first, size_t end) {
  ColliderLink& l = c.link_;
  if (!world_ || world_->IsLocked() || !l.built || !l.body || l.kind != Outline2D::Kind::Open) return false;
  const Outline2D o = c.outline();
  if (o.kind != Outline2D::Kind::Open || o.count != l.points.size() || o.count < 2 || o.offset != l.offset ||
      c.isTrigger != l.trigger || c.sharedMaterial != l.material || l.segmentFixture.size() + 1 != o.count ||
      transformChainKey(c.gameObject()) != l.transformKey)
    return false;
  end = std::min(end, o.count);
  if (first >= end) return true;
  std::copy(o.points + first, o.points + end, l.points.begin() + static_cast<std::ptrdiff_t>(first));
  // Point p is an end of segments p - 1 and p.
  const size_t firstSegment = first > 0 ? first - 1 : 0;
  const size_t endSegment = std::min(end, o.count - 1);
  for (size_t s = firstSegment; s < endSegment; ++s) {
    const int32_t slot = l.segmentFixture[s];
    if (slot >= 0) l.body->DestroyFixture(l.fixtures[static_cast<size_t>(slot)]);
    b2Fixture* f = makeSegmentFixture(*l.body, c, o, l, s);
    if (f && slot >= 0) {
      l.fixtures[static_cast<size_t>(slot)] = f;
    } else if (f) {
      l.segmentFixture[s] = static_cast<int32_t>(l.fixtures.size());
      l.fixtures.push_back(f);
      l.fixtureSegment.push_back(static_cast<uint32_t>(s));
    } else if (slot >= 0) {
      // The last fixture takes the freed place.
      const size_t last = l.fixtures.size() - 1;
      l.fixtures[static_cast<size_t>(slot)] = l.fixtures[last];
      l.fixtureSegment[static_cast<size_t>(slot)] = l.fixtureSegment[last];
      l.segmentFixture[l.fixtureSegment[static_cast<size_t>(slot)]] = slot;
      l.fixtures.pop_back();
      l.fixtureSegment.pop_back();
      l.segmentFixture[s] = -1;
    }
  }
  warnPointsOutOfReach(c, o, l.placement, first, end, l.warnedPointOutOfReach);
  if (l.rigidbody) dirtyMass(*l.rigidbody);
  boundsValid_ = false;
  return true;
}

void Physics2DWorld::removeFixtures(Collider2D& c) {
  ColliderLink& l = c.link_;
  if (!l.built) return;
  if (l.fixtures.empty() && l.rigidbody && state(*l.rigidbody).shapelessColliders > 0)
    --state(*l.rigidbody).shapelessColliders;
  if (l.body && world_) {
    if (l.ownsBody) {
      world_->DestroyBody(l.body);
    } else {
      for (b2Fixture* f : l.fixtures) l.body->DestroyFixture(f);
      if (l.rigidbody) dirtyMass(*l.rigidbody);
    }
  }
  l.fixtures.clear();
  l.segmentFixture.clear();
  l.fixtureSegment.clear();
  l.body = nullptr;
  l.ownsBody = false;
  l.rigidbody = nullptr;
  l.built = false;
  structureChanged();
  boundsValid_ = false;
}

// One moved body's pose and speeds, into its transform and component.
void Physics2DWorld::pullBody(BodyRow& m) {
  b2Body* b = m.body;
  Rigidbody2D& rb = *m.rb;
  m.awake = b->IsAwake();
  const b2Vec2& p = b->GetPosition();
  PlanarPose now{p.x, p.y, b->GetAngle()};
  if (now != m.pose) {
    writePlanarPose(*m.transform, m.pose, now, !m.nested);
    m.pose = now;
    m.transformKey = m.nested ? nestedTransformChainKey(rb.gameObject()) : rootTransformKey(*m.transform);
    // The body's colliders moved with it and still sit where they sat on it. Those on the
    // body's own object see that from the body's key at the next sync; those on children
    // take the chain as it is now.
    if (m.carriesChildColliders) {
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        Collider2D* c = colliderOf(f);
        if (!c) continue;
        GameObject& o = c->gameObject();
        if (&o != &rb.gameObject()) c->link_.transformKey = transformChainKey(o);
      }
    }
  }
  m.carriesChildColliders = false;
  const b2Vec2& v = b->GetLinearVelocity();
  rb.velocity.setRaw({v.x, v.y});
  rb.angularVelocity.raw() = b->GetAngularVelocity() * kRad2Deg;
}

// Whether a step can have moved the body: a body asleep since the last step is where it was, at
// the speed it had. (Its component holds that speed too: the sync before the step gave Box2D
// every velocity the game wrote, and nothing writes one during the step.)
static bool movedByStep(BodyRow& r) {
  if (r.body->IsAwake() || r.awake) return true;
  r.carriesChildColliders = false;
  return false;
}

// One loop, with the write-back of each body in it. Moving one body's object moves the objects
// below it: where a body hangs below another object, the bodies are written back in the order
// they joined, as every sync takes them, and bodies further down the hierarchy then take the
// placement that all the writes left them; otherwise in the rows' order.
[[gnu::flatten]] void Physics2DWorld::pullBodies() {
  if (nestedBodies_ > 0) {
    for (const uint32_t i : joinOrder_) {
      BodyRow& r = rows_[i];
      if (r.body && movedByStep(r)) pullBody(r);
    }
    for (BodyRow& r : rows_)
      if (r.body && r.nested) r.transformKey = nestedTransformChainKey(r.rb->gameObject());
    return;
  }
  for (BodyRow& r : rows_)
    if (r.body && movedByStep(r)) pullBody(r);
}

void Physics2DWorld::purgeDestroyed() {
  bool any = false;
  for (Collider2D* c : colliders_)
    if (!c->alive()) {
      removeFixtures(*c);
      c->link_.registered = false;
      any = true;
    }
  // Box2D's bodies go in the order they joined (Box2D ends their contacts as each goes), then
  // their rows.
  bool anyBody = false;
  for (const uint32_t i : joinOrder_)
    if (!rows_[i].rb->alive()) {
      if (rows_[i].body) destroyBody(*rows_[i].rb);
      anyBody = true;
    }
  if (anyBody) {
    for (size_t i = rows_.size(); i-- > 0;)
      if (!rows_[i].rb->alive()) removeRow(static_cast<uint32_t>(i));
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [](Rigidbody2D* rb) { return !registered(*rb); }),
                   waiting_.end());
  }
  if (!any && !anyBody) return;
  // Kept in order, each flag with its collider; the marks and the list of changed colliders take
  // the new places.
  uint32_t place = 0;
  for (Collider2D* c : colliders_)
    if (c->link_.registered) c->link_.mark.slot_ = place++;
    else c->link_.mark.world_ = nullptr;
  size_t listed = 0;
  for (const uint32_t i : changedColliders_)
    if (colliders_[i]->link_.registered) changedColliders_[listed++] = colliders_[i]->link_.mark.slot_;
  changedColliders_.resize(listed);
  size_t kept = 0;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    if (!colliders_[i]->link_.registered) continue;
    colliders_[kept] = colliders_[i];
    colliderChanged_[kept++] = colliderChanged_[i];
  }
  colliders_.resize(kept);
  colliderChanged_.resize(kept);
  renumberColliders();
  boundsValid_ = false;
}

void Physics2DWorld::beforeFree() { purgeDestroyed(); }

void Physics2DWorld::clear() {
  // Box2D's memory goes with the world; the components, freed right after, must not touch it.
  for (const BodyRow& r : rows_) r.rb->mark_.world_ = r.rb->motionMark_.world_ = nullptr;
  for (Collider2D* c : colliders_) c->link_ = ColliderLink{};
  rows_.clear();
  states_.clear();
  rowChanged_.clear();
  joinOrder_.clear();
  changedRows_.clear();
  orderedRows_.clear();
  joins_ = 0;
  waiting_.clear();
  colliders_.clear();
  colliderChanged_.clear();
  changedColliders_.clear();
  everything_ = true;
  contacts_.clear();
  stepped_ = false;
  world_.reset();
  filter_ = PairLimit{};
  boundsValid_ = false;
  queriesInLine_ = false;
}

namespace {

std::string text(float v) { return shortestFloatText(v); }
std::string text(bool v) { return v ? "true" : "false"; }
std::string text(Vector2 v) { return "(" + text(v.x) + ", " + text(v.y) + ")"; }
std::string text(const PlanarPose& p) { return "(" + text(p.x) + ", " + text(p.y) + ", " + text(p.angle) + " rad)"; }
std::string text(b2BodyType t) {
  return t == b2_staticBody ? "Static" : t == b2_kinematicBody ? "Kinematic" : "Dynamic";
}

// "Path Kind.field: the scene has A, Box2D has B".
std::string difference(const Component& c, const char* field, const std::string& scene, const char* where,
                       const std::string& there) {
  return c.gameObject().path() + " " + c.type().name + "." + field + ": the scene has " + scene + ", " + where +
         " has " + there;
}

PlanarPose poseOf(const b2Body& b) { return {b.GetPosition().x, b.GetPosition().y, b.GetAngle()}; }

}  // namespace

// What a sync of everything would bring in line, compared value by value: each field against
// what Box2D holds (or, where the world keeps what it last gave Box2D, against that), and each
// transform whose chain moved against the pose its body or fixtures were placed at.
std::string Physics2DWorld::outOfLine() const {
  for (const uint32_t i : joinOrder_) {
    const Rigidbody2D& rb = *rows_[i].rb;
    if (!rb.alive()) continue;
    const BodyRow& m = rows_[i];
    const BodyState& l = states_[i];
    if (wantsBody(rb) != (m.body != nullptr))
      return difference(rb, "enabled", text(wantsBody(rb)), "Box2D", m.body ? "a body" : "no body");
    if (!m.body) continue;
    const b2Body& b = *m.body;
    if (b.GetType() != toB2(rb.bodyType)) return difference(rb, "bodyType", text(toB2(rb.bodyType)), "Box2D", text(b.GetType()));
    if (b.IsFixedRotation() != rb.freezeRotation)
      return difference(rb, "freezeRotation", text(rb.freezeRotation.get()), "Box2D", text(b.IsFixedRotation()));
    if (b.GetLinearDamping() != std::fmax(0.0f, rb.drag))
      return difference(rb, "drag", text(rb.drag.get()), "Box2D", text(b.GetLinearDamping()));
    if (b.GetAngularDamping() != std::fmax(0.0f, rb.angularDrag))
      return difference(rb, "angularDrag", text(rb.angularDrag.get()), "Box2D", text(b.GetAngularDamping()));
    if (b.GetGravityScale() != rb.gravityScale)
      return difference(rb, "gravityScale", text(rb.gravityScale.get()), "Box2D", text(b.GetGravityScale()));
    if (b.GetType() == b2_dynamicBody && (l.massDirty || b.GetMass() != std::fmax(rb.mass, 1e-4f)))
      return difference(rb, "mass", text(rb.mass.get()), "Box2D", text(b.GetMass()));
    // Box2D gives a static body no speed, and a fixed rotation no spin.
    if (b.GetType() != b2_staticBody) {
      const Vector2 v{b.GetLinearVelocity().x, b.GetLinearVelocity().y};
      if (v != rb.velocity.get()) return difference(rb, "velocity", text(rb.velocity.get()), "Box2D", text(v));
      const float spin = b.GetAngularVelocity();
      const float given = rb.freezeRotation ? 0.0f : rb.angularVelocity * kDeg2Rad;
      if (spin != given && spin * kRad2Deg != rb.angularVelocity)
        return difference(rb, "angularVelocity", text(rb.angularVelocity.get()), "Box2D", text(spin * kRad2Deg));
    }
    if (poseOf(b) != m.pose) return difference(rb, "pose", text(m.pose), "Box2D", text(poseOf(b)));
    if (transformChainKey(rb.gameObject()) != m.transformKey) {
      const PlanarPose p = planarPose(rb.transform());
      if (p != m.pose && withinReach(p)) return difference(rb, "transform", text(p), "Box2D", text(m.pose));
    }
  }
  for (const Collider2D* cp : colliders_) {
    const Collider2D& c = *cp;
    if (!c.alive()) continue;
    const ColliderLink& l = c.link_;
    const GameObject& o = c.gameObject();
    bool want = c.isActiveAndEnabled();
    Rigidbody2D* rb = want ? bodyFor(o) : nullptr;
    if (rb && !(wantsBody(*rb) && row(*rb).body)) want = false;
    if (want != l.built) return difference(c, "enabled", text(want), "the world", l.built ? "fixtures" : "none");
    if (!l.built) continue;
    if (l.rigidbody != rb)
      return difference(c, "attachedRigidbody", rb ? rb->gameObject().path() : "none", "the world",
                        l.rigidbody ? l.rigidbody->gameObject().path() : "none");
    if (!sameShape(c, l)) return difference(c, "shape", "another outline", "the world", "the one it was built from");
    if (c.isTrigger != l.trigger) return difference(c, "isTrigger", text(c.isTrigger.get()), "the world", text(l.trigger));
    if (c.sharedMaterial != l.material)
      return difference(c, "sharedMaterial", text(Vector2{c.sharedMaterial.friction, c.sharedMaterial.bounciness}),
                        "the world", text(Vector2{l.material.friction, l.material.bounciness}));
    for (const b2Fixture* f : l.fixtures)
      if (f->GetFriction() != std::fmax(0.0f, l.material.friction) ||
          f->GetRestitution() != std::fmax(0.0f, l.material.bounciness) || f->IsSensor() != l.trigger)
        return difference(c, "sharedMaterial", text(Vector2{l.material.friction, l.material.bounciness}), "Box2D",
                          text(Vector2{f->GetFriction(), f->GetRestitution()}));
    const uint64_t key = transformChainKey(o);
    const bool onOwnObject = rb && &rb->gameObject() == &o;
    if (key == l.transformKey || (onOwnObject && key == row(*rb).transformKey)) continue;
    if (l.ownsBody) {
      const PlanarPose p = planarPose(o.transform());
      if (p != l.ownPose && withinReach(p)) return difference(c, "transform", text(p), "Box2D", text(l.ownPose));
    }
    if (!localToBodyFrame(o, rb ? rb->gameObject() : o).near(l.placement))
      return difference(c, "transform", "a placement on its body", "the world", "another");
  }
  return {};
}

bool Physics2DWorld::bounds(b2AABB& out) {
  if (!world_) return false;
  if (!boundsValid_) {
    bool any = false;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
          const b2AABB& box = f->GetAABB(i);
          if (!any) bounds_ = box;
          else bounds_.Combine(box);
          any = true;
        }
    if (!any) return false;
    boundsValid_ = true;
  }
  out = bounds_;
  return true;
}

}  // namespace kestrane
