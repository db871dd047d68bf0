/*
 * Copies a list of point parameters into an object's LineRenderer. DoWork resolves the object,
 * looks its renderer up and reads the points anew on each run, so changed variables show at the
 * next run. An object that cannot be resolved is passed over silently, while a missing renderer is
 * logged.
 */
#include "game/actions/set_line_points.h"

#include "platform/engine/engine.h"
#include "platform/render/line_renderer.h"

namespace kestrane {

KESTRANE_DESCRIBE(SetLinePoints, Action) {
  return b.doc("Gives an object's LineRenderer a list of points, constants or variables, read each time it runs.").runs("On enter, and every frame with everyFrame. Writes the LineRenderer's positions (their count is the number of points).").base(FsmStateAction::Type())
      .field("gameObject", &SetLinePoints::gameObject, "The object whose LineRenderer is set (default: the machine's own object).")
      .field("points", &SetLinePoints::points, "The points, in the line's space (world, or the object's local space: see its useWorldSpace).")
      .field("everyFrame", &SetLinePoints::everyFrame, "On: repeat every frame, following variables that move; off: once on enter.")
      .build();
}

void SetLinePoints::Reset() {
  gameObject = FsmOwnerDefault::owner();
  points.clear();
  everyFrame = false;
}

// An object without a line renderer draws nothing: the game says so once.
void SetLinePoints::DoWork() {
  GameObject* o = resolve(gameObject);
  if (!o) return;
  LineRenderer* line = o->GetComponent<LineRenderer>();
  if (!line) {
    // warned_ is not cleared by Reset or by a later success, so one action logs this once at most,
    // even with everyFrame.
    if (!warned_) engine().log.warning("Missing component: LineRenderer on: " + o->name);
    warned_ = true;
    return;
  }
  // The count is set before the positions so that each index written lies within it: three points
  // give count 3 and indices 0 to 2. An empty list sets the count to 0.
  line->setPositionCount(static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) line->SetPosition(static_cast<int>(i), points[i].value());
}

}  // namespace kestrane
