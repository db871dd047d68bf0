#pragma once
// The result of a 2D ray or circle cast (engine/cast_hit2d.h), naming the 2D collider hit.
#include "platform/engine/cast_hit2d.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/physics2d/collider2d.h"

namespace kestrane {

struct RaycastHit2D : BasicCastHit2D<Collider2D> {
  GameObject* gameObject() const {
    Collider2D* c = collider.get();
    return c ? &c->gameObject() : nullptr;
  }
};
// Operations give hit records; content sees them in dumps ({"object": PATH or null, "point", ...})
// and never writes one.
KESTRANE_DECLARE_CODEC(RaycastHit2D);

}  // namespace kestrane
