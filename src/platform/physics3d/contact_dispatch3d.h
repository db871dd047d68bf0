#pragma once
// From Bullet's contact manifolds to the game's 3D contact hooks: the 3D side of the contact
// dispatch that every physics family shares (contacts/contact_dispatch.h, whose opening comment
// says who hears a contact, in which order, and which way its normal points). After each step
// the manifolds are read (Bullet keeps one per touching pair of shapes) into the pairs of
// colliders, and the shared dispatch reports them. Particle hits recorded during the step
// follow, in the order the particle systems joined and their particles were moved.
#include <cstdint>
#include <vector>

#include "platform/contacts/contact_dispatch.h"
#include "platform/engine/handle.h"
#include "platform/physics3d/contact3d.h"

class btCollisionDispatcher;
class btPersistentManifold;

namespace kestrane {

struct ContactPair3D : ContactPairState {
  uint32_t seen = 0;  // the step that last found them touching
  ContactCaptureOf<Vector3, Collision::kMaxContacts> capture;  // at the latest step that found them touching
};

class ContactDispatch3D : public ContactDispatchOf<Contacts3D, ContactPair3D> {
 public:
  // Reads the manifolds and tells the game what began, stayed and ended.
  void afterStep(btCollisionDispatcher& dispatcher);
  // A particle of the system on `source` hit `collider` (delivered by dispatchParticleHits).
  void recordParticleHit(GameObject& source, Collider& collider);
  void dispatchParticleHits();
  void clear();
  // Points of the manifolds that touched at the last step, for the debug view.
  template <class F>
  void forEachTouchingPoint(F&& f) const {
    for (size_t i = 0; i < pairs_.size(); ++i) {
      const ContactPair3D& p = pairs_[i];
      if (p.seen == stamp_)
        for (int k = 0; k < p.capture.count; ++k) f(p.capture.points[k]);
    }
  }

 private:
  struct ParticleHit {
    Id source, hit;  // the particle system's object, the collider hit
  };

  void readManifold(const btPersistentManifold& m);
  // A collision's points and velocities for the shared dispatch, as of the phase reported.
  void touch(ContactPair3D& pair, ContactPhase phase, Collider& a, Collider& b);

  uint32_t stamp_ = 0;
  std::vector<ParticleHit> particleHits_;
  ContactListeners3D particleListeners_;
};

}  // namespace kestrane
