#pragma once
// What the physics world keeps for each body and collider between steps: the Box2D objects and
// the values they were made from, so that writes to the public fields are noticed and applied
// at the next physics update instead of in the middle of one.
#include <cstdint>
#include <vector>

#include "platform/physics2d/affine2d.h"
#include "platform/physics2d/contact.h"
#include "platform/physics2d/outline2d.h"
#include "platform/physics2d/physics_material2d.h"
#include "platform/physics2d/rigidbody_type2d.h"
#include "platform/physics2d/synced_field.h"
#include "platform/physics2d/transform_link.h"

class b2Body;
class b2Fixture;

namespace kestrane {

class Rigidbody2D;

// The world keeps its bodies in rows, one per registered Rigidbody2D, in vectors side by side:
// the hot row that every step's sync and write-back read, the row's change bits (in the world)
// and the rest. A body's component
// holds only its described fields and the index of its row (in its marks); removing a body moves
// the last row into its place. The rows' order is therefore not the order the bodies joined:
// where Box2D's results depend on that order (bodies made, retyped, moved or destroyed), the
// world walks its list of rows in joining order instead.
struct BodyRow {
  b2Body* body = nullptr;           // null while the body is switched off or not yet made
  Rigidbody2D* rb = nullptr;
  Transform* transform = nullptr;   // the body's object's
  uint64_t transformKey = 0;        // the transform chain when transform and body last agreed
  PlanarPose pose;                  // the body's pose when last read from or given to Box2D
  bool awake = true;  // as of the last write-back: the first step after falling asleep still writes
  bool nested = false;  // the object has a parent, as of the last full sync
  // Set by each sync when colliders of other objects (children) hang on the body, for writing
  // the next step's outcome back; cleared there.
  bool carriesChildColliders = false;
};

// What Box2D was last given of a body's other fields, and what only a full sync or a rare
// event reads.
struct BodyState {
  uint64_t joined = 0;              // when the body joined the world: its place in joining order
  RigidbodyType2D type = RigidbodyType2D::Dynamic;
  float mass = 0, drag = 0, angularDrag = 0, gravityScale = 0;
  bool freezeRotation = false;
  bool massDirty = false;
  bool warnedOutOfReach = false;    // the one warning for values Box2D could not be given
  // Colliders that hang on this body without a fixture (a shape without extent): Box2D does
  // not know them, so they are told of the body's end by the world.
  uint32_t shapelessColliders = 0;
};

struct ColliderLink {
  // What every sync reads, together at the front.
  bool registered = false;
  SyncMark mark;  // the collider's fields report their writes here
  bool built = false;              // fixtures made (possibly none, for a shape without extent)
  bool ownsBody = false;           // a static body of its own, for a collider without a Rigidbody2D
  bool trigger = false;            // as built
  Outline2D::Kind kind = Outline2D::Kind::Closed;  // the outline the fixtures were made from
  b2Body* body = nullptr;          // the body the fixtures hang on
  Rigidbody2D* rigidbody = nullptr;
  uint64_t transformKey = 0;       // the transform chain when the fixtures were last placed
  Vector2 offset;
  float radius = 0;
  bool hasShapeNumbers = false;    // the kind gave Collider2D::shapeNumbers when built ...
  Vector2 shapeNumbers;            // ... and these were they
  PhysicsMaterial2D material;
  std::vector<Vector2> points;
  // What only changes, and what only contacts read.
  Affine2D placement;              // local outline to body frame, as built
  PlanarPose ownPose;              // pose of the own static body
  std::vector<b2Fixture*> fixtures;
  // Open outlines: for each segment its place in `fixtures` (-1 for a segment too short to
  // simulate), and for each fixture its segment, so that a few segments can be remade alone.
  std::vector<int32_t> segmentFixture;
  std::vector<uint32_t> fixtureSegment;
  bool warnedShapeless = false;    // the one warning while no fixture could be made
  bool warnedOutOfReach = false;
  bool warnedPointOutOfReach = false;  // the one warning for a point placed out of reach
  std::vector<std::vector<Vector2>> pieces;  // convex split of a closed outline
  // Who hears of the collider's contacts: on its own object, and on its body's when that is
  // another.
  ContactListeners ownListeners, bodyListeners;
};

}  // namespace kestrane
