/*
 * Converts a point list to and from JSON, keeping the order of the points.
 */
#include "platform/physics2d/point_list.h"

namespace kestrane {

const FieldCodec& CodecFor<std::vector<Vector2>>::get() {
  static const SimpleCodec<std::vector<Vector2>> c(
      "list of vector2",
      [](const json& j, std::vector<Vector2>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("an array of points [[x, y], ...]");
        // The list may arrive filled, as SyncedCodec passes a copy of the field's current value;
        // without this, loaded points would be appended to the old ones.
        v.clear();
        for (size_t i = 0; i < j.size(); ++i) {
          PathStep s(ctx, i);
          v.push_back(readVector2(j[i], ctx));
        }
      },
      [](const std::vector<Vector2>& v) -> json {
        json out = json::array();
        for (const Vector2& p : v) out.push_back(dumpVector2(p));
        return out;
      });
  return c;
}

}  // namespace kestrane
