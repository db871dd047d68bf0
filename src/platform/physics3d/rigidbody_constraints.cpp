/*
 * Converts frozen-axis flags to and from a JSON array of names. Reading looks each name up in one
 * table and merges its bits; writing walks the same table but emits single axes only, so a group
 * name that was read comes back as its three axes.
 */
#include "platform/physics3d/rigidbody_constraints.h"

#include <string_view>

namespace kestrane {

namespace {

struct Named {
  const char* name;
  uint8_t bits;
};

// Order matters: the writer takes the first six entries as the single axes, so group names must
// stay behind them.
constexpr Named kNames[] = {
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotation},
};

}  // namespace

const FieldCodec& CodecFor<RigidbodyConstraints>::get() {
  static const SimpleCodec<RigidbodyConstraints> c(
      "constraints",
      [](const json& j, RigidbodyConstraints& r, LoadContext& ctx) {
        // Starts from no bits, so the array replaces the earlier value instead of adding to it.
        r = {};
        if (!j.is_array()) ctx.fail("an array of constraint names, such as [\"FreezePositionZ\"]");
        for (size_t i = 0; i < j.size(); ++i) {
          PathStep s(ctx, i);
          bool known = false;
          if (j[i].is_string())
            for (const Named& n : kNames)
              if (j[i].get<std::string>() == n.name) {
                // Merging makes repeats and overlaps harmless: FreezePositionX (1) with
                // FreezePosition (7) gives 7.
                r.bits |= n.bits;
                known = true;
              }
          if (!known) ctx.fail("FreezePositionX/Y/Z, FreezeRotationX/Y/Z, FreezePosition, FreezeRotation or FreezeAll");
        }
      },
      [](const RigidbodyConstraints& r) -> json {
        json out = json::array();
        for (int i = 0; i < 6; ++i)
          if (r.bits & kNames[i].bits) out.push_back(kNames[i].name);
        return out;
      });
  return c;
}

}  // namespace kestrane
