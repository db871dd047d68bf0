/*
 * Lets content read or overwrite a single point of a Terrain2D path, chosen by currentPoint. Both
 * public operations first resolve the terrain and then check the index against its live path; if
 * either step fails, they log a warning and change neither the path nor the published point. Start
 * and setTerrain also copy the whole path into _original, and later moves leave that copy alone.
 */
#include "game/effects/kkk_move_terrain_points.h"

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(kkkMoveTerrainPoints, Component) {
  return b.doc("Reads and moves one point of a 2D terrain's path, rebuilding the terrain after a move.").base(Component::Type())
      .field("_terrain", &kkkMoveTerrainPoints::_terrain, "The Terrain2D whose path is read and moved.")
      .field("currentPoint", &kkkMoveTerrainPoints::currentPoint, "Index of the path point getCurrentPointVector2 reads and DoMove moves.")
      .field("currentPointVector2", &kkkMoveTerrainPoints::currentPointVector2, "Published by getCurrentPointVector2: where the current point is.")
      .field("newPointVector2", &kkkMoveTerrainPoints::newPointVector2, "Where DoMove puts the current point.")
      .field("listCount", &kkkMoveTerrainPoints::listCount, "Published: how many points the path had at Start.")
      .method("getCurrentPointVector2", &kkkMoveTerrainPoints::getCurrentPointVector2, "Reads the current point into currentPointVector2.")
      .method("DoMove", &kkkMoveTerrainPoints::DoMove, "Moves the current point to newPointVector2 and rebuilds the terrain.")
      .build();
}

void kkkMoveTerrainPoints::setTerrain(Terrain2D* t) {
  _terrain = Ref<Terrain2D>(t);
  Save();
}

// Without a terrain the previous snapshot and listCount stay as they were; they are not cleared.
void kkkMoveTerrainPoints::Save() {
  Terrain2D* t = _terrain.get();
  if (!t) return;
  t->GetPoints(_original);
  listCount = static_cast<int>(_original.size());
}

// Warns about a missing terrain once in the component's life: warnedMissing_ is never reset, so
// later misses return null silently, even if a terrain was set in between.
Terrain2D* kkkMoveTerrainPoints::terrain() {
  Terrain2D* t = _terrain.get();
  if (!t && !warnedMissing_) engine().log.warning("Missing component: Terrain2D on: " + gameObject().name);
  if (!t) warnedMissing_ = true;
  return t;
}

// Valid indexes run from 0 to pointCount() - 1: with 4 points, 3 passes and 4 is refused. The live
// count is used because listCount dates from the last snapshot. One flag covers every bad index,
// so a second, different one is refused without a warning.
bool kkkMoveTerrainPoints::inPath(Terrain2D& t) {
  if (currentPoint >= 0 && currentPoint < t.pointCount()) return true;
  if (!warnedIndex_)
    engine().log.warning("Terrain point " + std::to_string(currentPoint) + " is outside the path of " +
                         std::to_string(t.pointCount()) + " points on: " + gameObject().name);
  warnedIndex_ = true;
  return false;
}

void kkkMoveTerrainPoints::getCurrentPointVector2() {
  Terrain2D* t = terrain();
  if (t && inPath(*t)) currentPointVector2 = t->GetPoint(currentPoint);
}

void kkkMoveTerrainPoints::DoMove() {
  Terrain2D* t = terrain();
  if (!t || !inPath(*t)) return;
  t->SetPoint(currentPoint, newPointVector2);
  // Has to follow SetPoint, so that the terrain is rebuilt from the path with the point already
  // moved.
  t->Rebuild(false);
}

}  // namespace kestrane
