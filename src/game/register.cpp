#include "game/register.h"

#include "game/ball/ball_moving.h"
#include "game/ball/ball_trigger_enter.h"
#include "game/ball/ball_velocity_friction.h"
#include "game/ball/set_velocity2d_kkk.h"
#include "game/casting/2d_active_object.h"
#include "game/casting/2d_reflection.h"
#include "game/casting/circle_cast2d.h"
#include "game/casting/raycast_reflection.h"
#include "game/contacts/collision2d_event_kkk.h"
#include "game/contacts/trigge_trigger2d_event_kkk.h"
#include "game/shell/ad_manager.h"
#include "game/shell/application_set.h"
#include "game/shell/check_network.h"
#include "game/shell/feedback_collector.h"
#include "game/shell/game_multi_lang.h"
#include "game/shell/play_game_services.h"
#include "game/shell/share_button.h"
#include "game/shell/txt_take_string.h"
#include "game/shell/progress_scene_loader.h"
#include "platform/engine/describe.h"

namespace kestrane {

void registerGameTypes() {
  auto& r = TypeRegistry::instance();
  r.add<ApplicationSet>();
  r.add<ProgressSceneLoader>();
  r.add<GameMultiLang>();
  r.add<TxtTakeString>();
  r.add<AdManager>();
  r.add<PlayGameServices>();
  r.add<FeedbackCollector>();
  r.add<CheckNetwork>();
  r.add<ShareButton>();
  r.add<BallMoving>();
  r.add<BallVelocityFriction>();
  r.add<SetVelocity2dkkk>();
  r.add<BallTriggerEnter>();
  r.add<Collision2dEventkkk>();
  r.add<TriggeTrigger2dEventKKK>();
  // casting and reflection
  r.add<CircleCast2d>();
  r.add<_2D_Reflection>();
  r.add<_2D_Active_Object>();
  r.add<RaycastReflection>();
}

}  // namespace kestrane
