/*
 * Reads and writes a surface as JSON, by one codec built on the first call and shared after that.
 */
#include "platform/physics3d/physic_material.h"

namespace kestrane {

const FieldCodec& CodecFor<PhysicMaterial>::get() {
  static const SimpleCodec<PhysicMaterial> c(
      "physic material",
      [](const json& j, PhysicMaterial& m, LoadContext& ctx) {
        // Starting from the defaults, null or a missing key cannot leave an old value in m:
        // {"bounciness": 1} gives friction 0.6.
        m = PhysicMaterial{};
        if (j.is_null()) return;
        if (!j.is_object()) ctx.fail("{\"friction\": F, \"bounciness\": B} or null");
        for (auto& [key, value] : j.items()) {
          PathStep s(ctx, key);
          if (key == "friction") m.friction = readFloat(value, ctx);
          else if (key == "bounciness") m.bounciness = readFloat(value, ctx);
          else ctx.fail("only the keys \"friction\" and \"bounciness\"");
        }
      },
      [](const PhysicMaterial& m) -> json {
        return json{{"friction", dumpFloat(m.friction)}, {"bounciness", dumpFloat(m.bounciness)}};
      });
  return c;
}

}  // namespace kestrane
