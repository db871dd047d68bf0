#include "game/register.h"

#include "game/ball/ball_moving.h"
#include "game/shell/application_set.h"
#include "game/shell/progress_scene_loader.h"
#include "platform/engine/describe.h"

namespace kestrane {

void registerGameTypes() {
  auto& r = TypeRegistry::instance();
  r.add<ApplicationSet>();
  r.add<ProgressSceneLoader>();
  r.add<BallMoving>();
}

}  // namespace kestrane
