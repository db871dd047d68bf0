/*
 * Checks that an object exists and is alive before searching it; either a 2D collider or a 2D
 * rigid body is enough.
 */
#include "game/core/check_physics2d_setup.h"

#include "platform/engine/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace kestrane {

std::string CheckPhysics2dSetup(const GameObject* o) {
  if (!o || !o->alive()) return "Missing GameObject";
  if (o->GetComponent<Collider2D>() || o->GetComponent<Rigidbody2D>()) return {};
  return o->name + " needs a Collider2D or a Rigidbody2D";
}

}  // namespace kestrane
