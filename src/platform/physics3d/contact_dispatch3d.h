#pragma once
// From Bullet's contact manifolds to the game's 3D contact hooks. After each step the manifolds
// are read (Bullet keeps one per touching pair of shapes), and every pair of colliders that
// began, kept or stopped touching is reported, pair by pair in the order of the two colliders'
// ids, so runs repeat exactly. Particle hits recorded during the step follow, in the order the
// particle systems joined and their particles were moved.
//
// Who hears of a contact: for each of the two colliders, the listening components of the
// collider's own object and then, when its Rigidbody sits on an ancestor, those of the body's
// object. Each receives the record as its side sees it, the normal pointing from the other
// party towards the receiver. Nothing is reported that names a destroyed collider or object,
// and an object destroyed by a handler hears nothing more.
#include <cstdint>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/physics3d/contact3d.h"
#include "platform/physics3d/contact_listeners3d.h"

class btCollisionDispatcher;
class btPersistentManifold;

namespace kestrane {

class ContactDispatch3D {
 public:
  // Reads the manifolds and tells the game what began, stayed and ended.
  void afterStep(btCollisionDispatcher& dispatcher);
  // A particle of the system on `source` hit `collider` (delivered by dispatchParticleHits).
  void recordParticleHit(GameObject& source, Collider& collider);
  void dispatchParticleHits();
  void clear();
  size_t pairCount() const { return pairs_.size(); }
  // Points of the manifolds that touched at the last step, for the debug view.
  template <class F>
  void forEachTouchingPoint(F&& f) const {
    for (const Pair& p : pairs_)
      if (p.seen == stamp_)
        for (int i = 0; i < p.capture.count; ++i) f(p.capture.points[i]);
  }

 private:
  enum class Phase : uint8_t { Enter, Stay, Exit };
  struct Capture {
    int count = 0;
    Vector3 normal;  // from a to b
    Vector3 points[Collision::kMaxContacts];
    float separations[Collision::kMaxContacts] = {};
    Vector3 velocityA, velocityB;
  };
  struct Pair {
    Id a, b;  // collider ids, a before b
    uint32_t seen = 0;  // the step that last found them touching
    bool reported = false;
    bool reportedTrigger = false;
    bool trigger = false;
    Capture capture;  // at the latest step that found them touching
  };
  struct Report {
    Id a, b;
    uint32_t pair;
    Phase phase;
    bool trigger;
    uint8_t order;
  };
  struct ParticleHit {
    Id source, hit;  // the particle system's object, the collider hit
  };

  int find(Id a, Id b) const;
  int insert(Id a, Id b);
  void reindex(size_t slotCount);
  void removeParted();
  void readManifold(const btPersistentManifold& m);
  void collectReports();
  void deliver(const Report& r);
  void deliverCollision(Collider& receiver, Collider& other, Phase phase, Collider& a, Collider& b,
                        const Capture& atoB);
  void deliverTrigger(Collider& receiver, Collider& other, Phase phase, Collider& a, Collider& b);
  template <class Call>
  void tellReceiver(Collider& receiver, Collider& a, Collider& b, Call&& call);
  template <class Call>
  void tellObject(GameObject& o, ContactListeners3D& listeners, Collider& a, Collider& b, Call&& call);
  bool heardBy(Collider& receiver, ContactKinds kind);

  uint32_t stamp_ = 0;
  std::vector<Pair> pairs_;
  std::vector<int32_t> slots_;  // open addressing into pairs_, -1 free; a power of two long
  std::vector<Report> reports_;
  std::vector<ParticleHit> particleHits_;
  ContactListeners3D particleListeners_;
};

}  // namespace kestrane
