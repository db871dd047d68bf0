/*
 * Handles a null or dead object first, with a message of its own, so that component lookups and
 * the name need a live object.
 */
#include "platform/physics3d/setup_check3d.h"

#include "platform/engine/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

namespace kestrane {

std::string CheckPhysics3dSetup(const GameObject* o) {
  if (!o || !o->alive()) return "Missing GameObject";
  if (o->GetComponent<Collider>() || o->GetComponent<Rigidbody>()) return {};
  return o->name + " needs a Collider or a Rigidbody";
}

}  // namespace kestrane
