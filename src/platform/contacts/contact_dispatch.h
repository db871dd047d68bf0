#pragma once
// From a physics library's contacts to the game's contact hooks, for every family of physics
// contacts. Each physics layer follows the pairs of colliders that touch, from whatever its
// library tells it during or after a step (physics2d/contact_dispatch.h,
// physics3d/contact_dispatch3d.h); after the step every pair of colliders that began, kept or
// stopped touching is reported, pair by pair in the order the two colliders were made (the first
// made of each pair, then the other; made_order.h), so runs repeat exactly, natively and in the
// browser alike, and two runs in one process agree whatever ids their colliders were given.
//
// Who hears of a contact: for each of the two colliders, the listening components of the
// collider's own object and then, when its body sits on an ancestor, those of the body's
// object. Each receives the record as its side sees it, the normal pointing from the other
// party towards the receiver. Nothing is reported that names a destroyed collider or object,
// and an object destroyed by a handler hears nothing more.
//
// What is reported of a pair, each step: its enter when it began to touch; its enter and then
// its exit when it touched and parted within the step (for a family whose library tells it of
// beginnings); the exit of the old kind and then the enter of the new when it turned into a
// trigger or back; its stay while it touches, unless either collider is switched off; its exit
// once parted.
//
// Which kinds the listeners of a followed pair act on is kept with the pair and worked out again
// only once the scene's structure has changed or a destruction was asked for
// (structure_changes.h), so that the stays of bodies resting against each other cost next to
// nothing when nobody acts on them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/contacts/contact_listeners.h"
#include "platform/contacts/contact_pairs.h"
#include "platform/contacts/contact_records.h"
#include "platform/engine/destroy_requests.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/structure_changes.h"

namespace kestrane {

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

// F describes the family (contact_records.h); Pair is the family's pair, a ContactPairState with
// what its library tells it. The family's colliders let this class read their listener lists
// (`link_.ownListeners`, `link_.bodyListeners`).
template <class F, class Pair>
class ContactDispatchOf {
 public:
  using Collider = typename F::Collider;
  using Body = typename F::Body;
  using Vector = typename F::Vector;
  using Kind = ContactKindOf<F>;
  using Record = ContactOf<F>;
  using Collision = CollisionOf<F>;
  using Listeners = ContactListenersOf<F>;
  using Entry = typename Listeners::Entry;

  size_t pairCount() const { return pairs_.size(); }

 protected:
  static Kind kindOf(bool trigger, ContactPhase phase) {
    static constexpr Kind collision[] = {Kind::CollisionEnter, Kind::CollisionStay, Kind::CollisionExit};
    static constexpr Kind triggers[] = {Kind::TriggerEnter, Kind::TriggerStay, Kind::TriggerExit};
    return (trigger ? triggers : collision)[static_cast<size_t>(phase)];
  }
  // Every phase of collisions, or of triggers.
  static ContactKinds kindsOf(bool trigger) {
    auto phases = [](bool t) {
      ContactKinds s;
      for (ContactPhase p : {ContactPhase::Enter, ContactPhase::Stay, ContactPhase::Exit}) s |= kindOf(t, p);
      return s;
    };
    static const ContactKinds collision = phases(false), triggers = phases(true);
    return trigger ? triggers : collision;
  }

  // The collider an id names, unless it has been destroyed.
  static Collider* live(Id id) {
    Handled* h = handles().resolve(id);
    if (!h || !h->alive()) return nullptr;
    return static_cast<Collider*>(static_cast<Component*>(h));
  }

  // Works out what each followed pair tells the game now; touching(pair) says whether it
  // touches at the end of this step.
  template <class Touching>
  void collectReports(Touching touching);
  // Tells the game what collectReports() found. For a collision, touch(pair, phase, a, b) sets
  // points_ (pointCount_ is 0 when it is called), velocityA_ and velocityB_.
  template <class Touch>
  void deliverReports(Touch touch);
  // Forgets the pairs that no longer touch and that the game no longer thinks touch.
  template <class Touching>
  void removeParted(Touching touching) {
    pairs_.removeParted([&](const Pair& p) { return !p.reported && !touching(p); });
  }
  void clearPairs() {
    pairs_.clear();
    reports_.clear();
  }

  // Whether a listener of the receiver's objects acts on contacts of these kinds with the party.
  bool heardBy(Collider& receiver, ContactKinds kinds, const GameObject& party);
  // Every kind a listener of the receiver's objects acts on.
  ContactKinds kindsHeardBy(Collider& receiver);
  // Calls call(entry) for each listener of the receiver's own object, then of its body's object
  // when the body sits on an ancestor, while a, b and the object live.
  template <class Call>
  void tellReceiver(Collider& receiver, Collider& a, Collider& b, Call&& call);
  template <class Call>
  void tellObject(GameObject& o, Listeners& listeners, Collider& a, Collider& b, Call&& call);
  // Hands one contact to a receiver: straight to the hook of its kind when it has one.
  static void tell(const Entry& e, Kind k, const Record& c) {
    if (e.typed) e.typed->OnContactKind(k, c);
    else e.listener->OnContact(ContactEvent::of(k, c));
  }

  ContactPairTable<Pair> pairs_;
  // The collision being told: its points, normals from a to b, and the velocities of a and b.
  typename Collision::Point points_[F::kMaxContacts];
  size_t pointCount_ = 0;
  Vector velocityA_, velocityB_;

 private:
  struct Report {
    Id a, b;
    uint64_t madeA, madeB;
    uint32_t pair;
    ContactPhase phase;
    bool trigger;
    uint8_t order;  // within one pair
  };
  template <class Touch>
  void deliver(const Report& r, Touch& touch);
  void deliverTrigger(Collider& receiver, Collider& other, ContactPhase phase, Collider& a, Collider& b);
  void deliverCollision(Collider& receiver, Collider& other, ContactPhase phase, Collider& a, Collider& b);

  std::vector<Report> reports_;
};

template <class F, class Pair>
template <class Touching>
void ContactDispatchOf<F, Pair>::collectReports(Touching touching) {
  reports_.clear();
  // A pair adds two reports at the most; room grows with the pairs' own.
  if (reports_.capacity() < pairs_.capacity() * 2) reports_.reserve(pairs_.capacity() * 2);
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    auto add = [&](ContactPhase phase, bool trigger, uint8_t order) {
      reports_.push_back({p.a, p.b, p.madeA, p.madeB, static_cast<uint32_t>(i), phase, trigger, order});
    };
    const bool now = touching(p);
    if (!p.reported) {
      if (now) {
        add(ContactPhase::Enter, p.trigger, 0);
        p.reported = true;
        p.reportedTrigger = p.trigger;
      } else if (p.began) {  // touched and parted within one step
        add(ContactPhase::Enter, p.trigger, 0);
        add(ContactPhase::Exit, p.trigger, 1);
      }
    } else if (!now) {
      add(ContactPhase::Exit, p.reportedTrigger, 0);
      p.reported = false;
    } else if (p.trigger != p.reportedTrigger) {  // turned into a trigger or back
      add(ContactPhase::Exit, p.reportedTrigger, 0);
      add(ContactPhase::Enter, p.trigger, 1);
      p.reportedTrigger = p.trigger;
    } else {
      add(ContactPhase::Stay, p.reportedTrigger, 0);
    }
    p.began = false;
  }
  std::sort(reports_.begin(), reports_.end(), [](const Report& x, const Report& y) {
    if (x.madeA != y.madeA) return x.madeA < y.madeA;
    if (x.madeB != y.madeB) return x.madeB < y.madeB;
    return x.order < y.order;
  });
}

template <class F, class Pair>
template <class Touch>
void ContactDispatchOf<F, Pair>::deliverReports(Touch touch) {
  for (const Report& r : reports_) deliver(r, touch);
}

template <class F, class Pair>
template <class Touch>
void ContactDispatchOf<F, Pair>::deliver(const Report& r, Touch& touch) {
  // Bodies at rest against each other report a stay every step, which few listeners act on.
  // Who listens to a pair is worked out again only once the scene's structure has changed, and
  // a pair nobody listens to is passed by without reaching its colliders.
  const ContactKinds kind = kindOf(r.trigger, r.phase);
  Pair& pair = pairs_[r.pair];
  const uint64_t structure = structureChanges() + destroyRequests();
  if (pair.heardAt == structure && !pair.heard.any(kind)) return;
  Collider* a = live(r.a);
  Collider* b = live(r.b);
  if (!a || !b) return;
  if (r.phase == ContactPhase::Stay && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled())) return;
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
  pointCount_ = 0;
  touch(pair, r.phase, *a, *b);
  deliverCollision(*a, *b, r.phase, *a, *b);
  deliverCollision(*b, *a, r.phase, *a, *b);
}

template <class F, class Pair>
template <class Call>
void ContactDispatchOf<F, Pair>::tellObject(GameObject& o, Listeners& listeners, Collider& a, Collider& b,
                                            Call&& call) {
  // Components added by a handler hear from the next contact on; until the end of the frame the
  // list only grows, so the first n entries stay the same even when a handler's addition has the
  // list worked out again.
  const std::vector<Entry>& entries = listeners.of(o);
  const size_t n = entries.size();
  for (size_t i = 0; i < n; ++i) {
    if (!a.alive() || !b.alive() || !o.alive()) return;
    const Entry& e = entries[i];
    if (e.component->isActiveAndEnabled()) call(e);
  }
}

template <class F, class Pair>
template <class Call>
void ContactDispatchOf<F, Pair>::tellReceiver(Collider& receiver, Collider& a, Collider& b, Call&& call) {
  GameObject& own = receiver.gameObject();
  tellObject(own, receiver.link_.ownListeners, a, b, call);
  Body* rb = receiver.attachedRigidbody();
  if (rb && rb->alive() && &rb->gameObject() != &own) tellObject(rb->gameObject(), receiver.link_.bodyListeners, a, b, call);
}

template <class F, class Pair>
bool ContactDispatchOf<F, Pair>::heardBy(Collider& receiver, ContactKinds kinds, const GameObject& party) {
  auto hearing = [&](const Entry& e) { return e.listener->hears(kinds) && e.listener->hearsFrom(party.tag); };
  GameObject& own = receiver.gameObject();
  for (const Entry& e : receiver.link_.ownListeners.of(own))
    if (hearing(e)) return true;
  Body* rb = receiver.attachedRigidbody();
  if (rb && rb->alive() && &rb->gameObject() != &own)
    for (const Entry& e : receiver.link_.bodyListeners.of(rb->gameObject()))
      if (hearing(e)) return true;
  return false;
}

template <class F, class Pair>
ContactKinds ContactDispatchOf<F, Pair>::kindsHeardBy(Collider& receiver) {
  ContactKinds kinds;
  GameObject& own = receiver.gameObject();
  for (const Entry& e : receiver.link_.ownListeners.of(own)) kinds |= e.listener->heardKinds();
  Body* rb = receiver.attachedRigidbody();
  if (rb && rb->alive() && &rb->gameObject() != &own)
    for (const Entry& e : receiver.link_.bodyListeners.of(rb->gameObject())) kinds |= e.listener->heardKinds();
  return kinds;
}

template <class F, class Pair>
void ContactDispatchOf<F, Pair>::deliverTrigger(Collider& receiver, Collider& other, ContactPhase phase, Collider& a,
                                                Collider& b) {
  const Record c{nullptr, &other, nullptr};
  const Kind k = kindOf(true, phase);
  tellReceiver(receiver, a, b, [&](const Entry& e) { tell(e, k, c); });
}

template <class F, class Pair>
void ContactDispatchOf<F, Pair>::deliverCollision(Collider& receiver, Collider& other, ContactPhase phase, Collider& a,
                                                  Collider& b) {
  const bool receiverIsA = &receiver == &a;
  Collision rec;
  rec.collider = &other;
  rec.otherCollider = &receiver;
  Body* otherBody = other.attachedRigidbody();
  if (otherBody && !otherBody->alive()) otherBody = nullptr;
  rec.rigidbody = otherBody;
  rec.gameObject = otherBody ? &otherBody->gameObject() : &other.gameObject();
  rec.relativeVelocity = receiverIsA ? velocityB_ - velocityA_ : velocityA_ - velocityB_;
  rec.contactCount = pointCount_;
  for (size_t i = 0; i < pointCount_; ++i) {
    rec.contacts[i] = points_[i];
    // Seen from each side, the normal points from the other party towards the receiver.
    if (receiverIsA) rec.contacts[i].normal = -rec.contacts[i].normal;
  }
  const Record c = contactOf(rec);
  const Kind k = kindOf(false, phase);
  tellReceiver(receiver, a, b, [&](const Entry& e) { tell(e, k, c); });
}

}  // namespace kestrane
