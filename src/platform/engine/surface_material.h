#pragma once
// Surface of a collider: how it rubs and how it bounces. Each physics layer has a kind of its
// own, which differ only in the friction a surface has when content says nothing and in the
// name content errors use; `Kind` gives both (kDefaultFriction, kName).
#include "platform/engine/describe.h"

namespace kestrane {

template <class Kind>
struct SurfaceMaterial {
  float friction = Kind::kDefaultFriction;
  float bounciness = 0;
  bool operator==(const SurfaceMaterial&) const = default;
};

// {"friction": F, "bounciness": B} (either key may be left out, keeping what `friction` and
// `bounciness` hold), or null, which keeps both.
void loadSurface(const json& j, float& friction, float& bounciness, LoadContext& ctx);
json dumpSurface(float friction, float bounciness);

// Written as {"friction": F, "bounciness": B} (either key may be left out), or null for the default.
template <class Kind>
struct CodecFor<SurfaceMaterial<Kind>> {
  static const FieldCodec& get() {
    static const SimpleCodec<SurfaceMaterial<Kind>> c(
        Kind::kName,
        [](const json& j, SurfaceMaterial<Kind>& m, LoadContext& ctx) {
          m = SurfaceMaterial<Kind>{};
          loadSurface(j, m.friction, m.bounciness, ctx);
        },
        [](const SurfaceMaterial<Kind>& m) -> json { return dumpSurface(m.friction, m.bounciness); });
    return c;
  }
};

}  // namespace kestrane
