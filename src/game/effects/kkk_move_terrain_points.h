#pragma once
// Reads and moves one point of a 2D terrain's path, rebuilding the terrain after a move.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/terrain/terrain2d.h"

namespace kestrane {

class kkkMoveTerrainPoints : public Component {
  KESTRANE_TYPE(kkkMoveTerrainPoints)
 public:
  kkkMoveTerrainPoints() { setHooks(0); }
  Ref<Terrain2D> _terrain;
  int currentPoint = 0;
  Vector2 currentPointVector2;
  Vector2 newPointVector2;
  int listCount = 0;

  Terrain2D* Terrain() const { return _terrain.get(); }
  // Setting the terrain takes a new snapshot of its path.
  void setTerrain(Terrain2D* t);

  void Start() override { Save(); }
  void getCurrentPointVector2();
  void DoMove();

  const std::vector<Vector2>& original() const { return _original; }

 private:
  void Save();
  Terrain2D* terrain();
  bool inPath(Terrain2D& t);
  std::vector<Vector2> _original;
  bool warnedMissing_ = false, warnedIndex_ = false;
};

}  // namespace kestrane
