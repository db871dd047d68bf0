/*
 * Dumps a cast's result for content to read; loading one always ends in a failure, since only
 * operations produce hits.
 */
#include "platform/physics2d/raycast_hit2d.h"

#include "platform/engine/references.h"

namespace kestrane {

const FieldCodec& CodecFor<RaycastHit2D>::get() {
  static const SimpleCodec<RaycastHit2D> c(
      "2D hit record", [](const json&, RaycastHit2D&, LoadContext& ctx) { ctx.fail("no value (a hit record is read only)"); },
      [](const RaycastHit2D& h) -> json {
        // Looked up through the collider's handle at dump time, so a hit whose collider is gone
        // dumps a null object beside its unchanged numbers.
        GameObject* o = h.gameObject();
        return {{"object", o ? json(o->path()) : json(nullptr)},
                {"point", dumpVector2(h.point)},
                {"normal", dumpVector2(h.normal)},
                {"centroid", dumpVector2(h.centroid)},
                {"distance", dumpFloat(h.distance)},
                {"fraction", dumpFloat(h.fraction)}};
      });
  return c;
}

}  // namespace kestrane
