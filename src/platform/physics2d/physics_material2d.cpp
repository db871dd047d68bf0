/*
 * Loads and dumps a collider's surface as content JSON, through one codec object built on first
 * use and shared afterwards.
 */
#include "platform/physics2d/physics_material2d.h"

namespace kestrane {

const FieldCodec& CodecFor<PhysicsMaterial2D>::get() {
  static const SimpleCodec<PhysicsMaterial2D> c(
      "physics material",
      [](const json& j, PhysicsMaterial2D& m, LoadContext& ctx) {
        // Starting from the defaults makes a left-out key reset: {"friction": 0.1} loaded over a
        // bounciness of 0.8 leaves bounciness 0. Null stops here with both defaults.
        m = PhysicsMaterial2D{};
        if (j.is_null()) return;
        if (!j.is_object()) ctx.fail("{\"friction\": F, \"bounciness\": B} or null");
        for (auto& [key, value] : j.items()) {
          PathStep s(ctx, key);
          if (key == "friction") m.friction = readFloat(value, ctx);
          else if (key == "bounciness") m.bounciness = readFloat(value, ctx);
          else ctx.fail("only the keys \"friction\" and \"bounciness\"");
        }
      },
      [](const PhysicsMaterial2D& m) -> json {
        return json{{"friction", dumpFloat(m.friction)}, {"bounciness", dumpFloat(m.bounciness)}};
      });
  return c;
}

}  // namespace kestrane
