#pragma once
// From Box2D's contact callbacks to the game's contact hooks: the 2D side of the contact
// dispatch that every physics family shares (contacts/contact_dispatch.h, whose opening comment
// says who hears a contact, in which order, and which way its normal points). During a step the
// callbacks only record; after the step the recorded beginnings and ends are counted into the
// pairs of colliders, and the shared dispatch reports them.
//
// A pair that, when it begins to touch, has no listener on either side for any phase of its
// kind (collision or trigger), or none that acts on the other side's tag, is dropped in the
// callback, before any record is made. Once the scene's structure has changed (a listener added,
// the kinds or parties one acts on, a collider's body), the next step first takes up the pairs
// already touching that a listener now hears: from that step on they report stays, then their
// exit, as if followed from their beginning (no enter: that moment has passed). A party that
// takes a heard tag while they touch is no change of structure; it is heard from the pair's next
// beginning on.
#include <box2d/box2d.h>

#include <vector>

#include "platform/contacts/contact_dispatch.h"
#include "platform/physics2d/contact.h"
#include "platform/physics2d/contact_pairs.h"

namespace kestrane {

class ContactDispatch : public b2ContactListener, public ContactDispatchOf<Contacts2D, ContactPair> {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Before a step: once the structure has changed, follows the touching pairs that a listener
  // now hears and nobody did.
  void beforeStep(b2World& world);
  // Works out what began, stayed and ended since the last call and tells the game.
  void afterStep();
  void clear();

 private:
  struct Recorded {
    Id a, b;  // colliders of the contact's fixtures A and B
    uint64_t madeA, madeB;
    bool begin;
    bool sensor;
    ContactCapture capture;  // on begin, normal from A to B
  };

  void record(b2Contact* contact, bool begin);
  void applyRecorded();
  void takeUpHeardPairs(b2World& world);
  // A collision's points and velocities for the shared dispatch, as of the phase reported.
  void touch(ContactPair& pair, ContactPhase phase, Collider2D& a, Collider2D& b);
  // Stay records merge the points of every touching fixture contact of the pair.
  void gatherTouching(Collider2D& a, Collider2D& b);

  std::vector<Recorded> recorded_;
  uint64_t structureSeen_ = 0;  // structureChanges() when touching pairs were last taken up
};

}  // namespace kestrane
