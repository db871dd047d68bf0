#pragma once
// From Box2D's contact callbacks to the game's contact hooks. During a step the callbacks only
// record; after the step every pair of colliders that began, kept or stopped touching is
// reported, pair by pair in the order the two colliders were made (the first made of each pair,
// then the other), so runs repeat exactly, natively and in the browser alike.
//
// Who hears of a contact: for each of the two colliders, the listening components of the
// collider's own object and then, when its Rigidbody2D sits on an ancestor, those of the body's
// object. Each receives the record as its side sees it. Nothing is reported that names a
// destroyed collider or object, and an object destroyed by a handler hears nothing more.
//
// A pair that, when it begins to touch, has no listener on either side for any phase of its
// kind (collision or trigger), or none that acts on the other side's tag, is dropped in the
// callback, before any record is made. Once the scene's structure has changed (a listener added,
// the kinds or parties one acts on, a collider's body), the next step first takes up the pairs
// already touching that a listener now hears: from that step on they report stays, then their
// exit, as if followed from their beginning (no enter: that moment has passed). A party that
// takes a heard tag while they touch is no change of structure; it is heard from the pair's next
// beginning on.
//
// Which kinds the listeners of a followed pair act on is kept with the pair and worked out again
// only once the scene's structure has changed (structure_changes.h), so that the stays of
// bodies resting against each other cost next to nothing when nobody acts on them.
#include <box2d/box2d.h>

#include <vector>

#include "platform/physics2d/contact.h"
#include "platform/physics2d/contact_listeners.h"
#include "platform/physics2d/contact_pairs.h"

namespace kestrane {

class ContactDispatch : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Before a step: once the structure has changed, follows the touching pairs that a listener
  // now hears and nobody did.
  void beforeStep(b2World& world);
  // Works out what began, stayed and ended since the last call and tells the game.
  void afterStep();
  void clear();
  size_t pairCount() const { return pairs_.size(); }

 private:
  enum class Phase : uint8_t { Enter, Stay, Exit };
  struct Recorded {
    Id a, b;  // colliders of the contact's fixtures A and B
    uint64_t madeA, madeB;
    bool begin;
    bool sensor;
    ContactCapture capture;  // on begin, normal from A to B
  };
  struct Report {
    Id a, b;
    uint64_t madeA, madeB;
    uint32_t pair;
    Phase phase;
    bool trigger;
    uint8_t order;  // within one pair
  };

  void record(b2Contact* contact, bool begin);
  void applyRecorded();
  void takeUpHeardPairs(b2World& world);
  void collectReports();
  void deliver(const Report& r);
  void deliverTrigger(Collider2D& receiver, Collider2D& other, Phase phase, Collider2D& a, Collider2D& b);
  void deliverCollision(Collider2D& receiver, Collider2D& other, Phase phase, Collider2D& a, Collider2D& b,
                        const ContactCapture& atoB);
  void gatherTouching(Collider2D& a, Collider2D& b);
  template <class Call>
  void tellObject(GameObject& o, ContactListeners& listeners, Collider2D& a, Collider2D& b, Call&& call);
  template <class Call>
  void tellReceiver(Collider2D& receiver, Collider2D& a, Collider2D& b, Call&& call);
  // Whether a listener of the receiver's objects acts on contacts of this kind with the party.
  bool heardBy(Collider2D& receiver, ContactKinds kind, const GameObject& party);
  // Every kind a listener of the receiver's objects acts on.
  ContactKinds kindsHeardBy(Collider2D& receiver);

  std::vector<Recorded> recorded_;
  ContactPairs pairs_;
  std::vector<Report> reports_;
  // Stay records merge the points of every touching fixture contact of the pair.
  ContactPoint2D merged_[Collision2D::kMaxContacts];
  size_t mergedCount_ = 0;
  uint64_t structureSeen_ = 0;  // structureChanges() when touching pairs were last taken up
};

}  // namespace kestrane
