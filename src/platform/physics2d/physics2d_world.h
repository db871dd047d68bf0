#pragma once
// The 2D physics system: one Box2D world, built when the first body or collider needs it,
// stepped by the engine, kept in line with the scene before every step and every query.
// Game code never runs while Box2D is stepping or inside a Box2D query, so every change the game
// makes is applied by sync() at a moment when the world may change.
//
// What changed is known without looking at everything: the fields of bodies and colliders mark
// their component on every write (synced_field.h), switching one on or off marks it too, and a
// sync brings only the marked ones in line, in the order they joined. Whatever may touch many
// at once (a body switched on or off, a destruction asked for, a watched transform written by
// anything but the physics' own write-back) makes the next sync look at every one, as a sync
// always did. After a step only the bodies Box2D kept awake are written back.
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics2d/contact_dispatch.h"
#include "platform/physics2d/physics_links.h"
#include "platform/physics2d/synced_field.h"

namespace kestrane {

class Rigidbody2D;
class Collider2D;

class Physics2DWorld : public EngineSystem {
 public:
  // Made on first use and registered with the engine; never freed, so that components freed at
  // program exit still find it.
  static Physics2DWorld& instance();

  void simulate(float dt) override;
  void reportContacts() override;
  void beforeFree() override;
  void clear() override;

  // Brings Box2D in line with the scene: bodies and fixtures for what was enabled, added, moved,
  // reshaped or retyped; none for what was disabled or destroyed.
  void sync();
  // The same for a query, at less cost: nothing to do while no watched transform has been
  // written, no body or collider switched on or off, and no collider's shape changed since the
  // world was last in line.
  void syncForQueries();
  // Null until something physical exists.
  b2World* world() const { return world_.get(); }

  void add(Rigidbody2D& rb);
  void add(Collider2D& c);
  // A body was switched off: the next sync looks at everything.
  void changed() {
    queriesInLine_ = false;
    everything_ = true;
  }
  // A collider was switched off, or one of its fields written by name.
  void changed(Collider2D& c);
  // One of a body's fields was written by name.
  void changed(Rigidbody2D& rb);
  // From destructors: drops every trace of the component.
  void forget(Rigidbody2D& rb);
  void forget(Collider2D& c);

  // The Rigidbody2D on the object or its nearest ancestor with one (destroyed ones skipped).
  static Rigidbody2D* bodyFor(const GameObject& o);
  // The Box2D body made for the component; null while it has none.
  const b2Body* box2dBody(const Rigidbody2D& rb) const;

  // Remakes the collider's fixtures now, from its current outline; false when that has to wait
  // for the next sync (no world yet, a step under way, the collider not built).
  bool rebuild(Collider2D& c);
  // Remakes only the segments of an open outline that touch points [first, end), when nothing
  // else about the collider changed since it was built; false when the whole collider must be
  // rebuilt instead. Allocates nothing once the collider is built.
  bool rebuildSegments(Collider2D& c, size_t first, size_t end);

  ContactDispatch& contacts() { return contacts_; }
  // At most this many pairs of fixtures touch at once: a pile of colliders in one spot would
  // otherwise take memory by the square of their number. Past it no new pair is made, and
  // crowded() tells the run, which stops.
  static constexpr int32_t kMaxTouchingPairs = 65536;
  bool crowded() const { return filter_.crowded; }
  // On, every step's sync looks at every body and collider, as the first one does: for checking
  // that the sync of what changed leaves Box2D exactly where a full one would.
  void syncEverythingEachStep(bool on) { everyStepFull_ = on; }
  // The first place where Box2D, or what the world keeps of what it gave Box2D, is not what the
  // scene's bodies, colliders and transforms say: the object, the component's field and both
  // values; empty when the world is in line. Reads every body and collider and allocates only
  // to describe a difference. The checked build (KESTRANE_SYNC_CHECK) asks after every sync of
  // what changed and stops the program at the first difference: a write that reached a field
  // without marking it.
  std::string outOfLine() const;
  // Box around every fixture; false when there is none.
  bool bounds(b2AABB& out);

 private:
  Physics2DWorld() = default;
  void ensureWorld();
  void createWantedBodies();
  void createBody(Rigidbody2D& rb);
  void destroyBody(Rigidbody2D& rb);
  void syncCollider(Collider2D& c);
  void buildFixtures(Collider2D& c, Rigidbody2D* rb);
  void removeFixtures(Collider2D& c);
  void pushBodyState(Rigidbody2D& rb, bool velocitiesWritten);
  void pushMotion(Rigidbody2D& rb, b2Body* b);
  void pushBodyPose(Rigidbody2D& rb);
  void applyMass(Rigidbody2D& rb);
  void pullBodies();
  void pullBody(BodyRow& r);
  void purgeDestroyed();
  bool needsFullSync() const;
  void syncChanged();
  void syncBody(Rigidbody2D& rb, bool pose, bool velocitiesWritten);
  void markChanged(SyncMark& m);
  void dirtyMass(Rigidbody2D& rb);
  void renumberColliders();
  void removeRow(uint32_t slot);
  void clearChangedRows();
  static bool registered(const Rigidbody2D& rb);
  BodyRow& row(const Rigidbody2D& rb) { return rows_[slotOf(rb)]; }
  const BodyRow& row(const Rigidbody2D& rb) const { return rows_[slotOf(rb)]; }
  BodyState& state(const Rigidbody2D& rb) { return states_[slotOf(rb)]; }
  const BodyState& state(const Rigidbody2D& rb) const { return states_[slotOf(rb)]; }
  static uint32_t slotOf(const Rigidbody2D& rb);
  friend class SyncMark;

  std::unique_ptr<b2World> world_;
  // One row per registered body, the vectors side by side (physics_links.h).
  std::vector<BodyRow> rows_;
  std::vector<BodyState> states_;
  // Per row, what the marks said was written since the last sync: apart from the rows, so that
  // a write, which the machines' physics-step pass makes for every ball, touches one byte of a
  // small vector and not a row.
  std::vector<uint8_t> rowChanged_;
  std::vector<uint32_t> joinOrder_;  // the rows in the order their bodies joined
  uint64_t joins_ = 0;               // bodies that have joined: the next one's place
  // The rows written since the last sync, each once, in the order of their first write; and
  // room for the few of them whose sync Box2D's order depends on, sorted by joining.
  std::vector<uint32_t> changedRows_, orderedRows_;
  std::vector<Rigidbody2D*> waiting_;  // registered, without a Box2D body: new or switched off
  std::vector<Collider2D*> colliders_;
  // Per collider, in the list's order: written since the last sync; and the places of those
  // written, each once.
  std::vector<uint8_t> colliderChanged_;
  std::vector<uint32_t> changedColliders_;
  static constexpr uint8_t kMotionChanged = 2;
  bool everything_ = true;       // the next sync looks at every body and collider
  bool everyStepFull_ = false;
  uint64_t destroysSeen_ = 0;    // destroyRequests() at the last full sync
  size_t nestedBodies_ = 0;  // bodies on objects with a parent, as of the last sync
  ContactDispatch contacts_;
  struct PairLimit : b2ContactFilter {
    b2World* world = nullptr;
    bool crowded = false;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  };
  PairLimit filter_;
  bool boundsValid_ = false;
  b2AABB bounds_{};
  bool queriesInLine_ = false;
  uint64_t inLineAt_ = 0;  // Transform::watchedWrites() when the world was last in line
  bool stepped_ = false;  // a step ran whose contacts are not reported yet
};

}  // namespace kestrane
