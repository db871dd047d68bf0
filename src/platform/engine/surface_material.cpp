/*
 * Reads and writes a surface's two numbers as JSON for every surface kind; the kind's defaults
 * come from the codec, which sets them before loading, so an absent key leaves them standing.
 */
#include "platform/engine/surface_material.h"

namespace kestrane {

void loadSurface(const json& j, float& friction, float& bounciness, LoadContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_object()) ctx.fail("{\"friction\": F, \"bounciness\": B} or null");
  for (auto& [key, value] : j.items()) {
    PathStep s(ctx, key);
    if (key == "friction") friction = readFloat(value, ctx);
    else if (key == "bounciness") bounciness = readFloat(value, ctx);
    else ctx.fail("only the keys \"friction\" and \"bounciness\"");
  }
}

json dumpSurface(float friction, float bounciness) {
  return json{{"friction", dumpFloat(friction)}, {"bounciness", dumpFloat(bounciness)}};
}

}  // namespace kestrane
