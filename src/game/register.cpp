/*
 * Hands the game's component and action types, one call per type, to the single shared
 * TypeRegistry. Each type is passed as a template argument, so its class has to be declared by one
 * of the headers above. Adding a type therefore takes two edits here: its include and its add
 * call.
 */
#include "game/register.h"

#include "game/actions/enable_collider2d.h"
#include "game/actions/get_fsm_int_changed_kkk.h"
#include "game/actions/get_set_fsm_int_operator_kkk.h"
#include "game/actions/k_array_list_get_all_child.h"
#include "game/actions/set_random_audio_clip_play.h"
#include "game/actions/swap_sprite_random.h"
#include "game/actions/vector3_operator_advanced.h"
#include "game/actions/set_sphere_collider_center.h"
#include "game/ball/ball_moving.h"
#include "game/ball/ball_trigger_enter.h"
#include "game/ball/ball_velocity_friction.h"
#include "game/ball/set_velocity2d_kkk.h"
#include "game/casting/2d_active_object.h"
#include "game/casting/2d_reflection.h"
#include "game/casting/circle_cast2d.h"
#include "game/casting/raycast_reflection.h"
#include "game/contacts/collision2d_event_kkk.h"
#include "game/contacts/collision2d_event_plus.h"
#include "game/contacts/trigge_trigger2d_event_kkk.h"
#include "game/effects/bot_animation_control.h"
#include "game/effects/camera_fov.h"
#include "game/effects/camera_shake.h"
#include "game/effects/fade_light.h"
#include "game/effects/game_object_shake2d.h"
#include "game/effects/hit_feedback.h"
#include "game/effects/kkk_move_terrain_points.h"
#include "game/effects/particle_manager.h"
#include "game/effects/rotate_object.h"
#include "game/effects/scrolling_uvs.h"
#include "game/effects/translate_object.h"
#include "game/effects/ui_follow_mouse.h"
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
  // Bound by reference, so that the calls below fill the shared registry itself.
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
  // Capitals in these names vary from type to type (2d here, 2D in EnableCollider2D), and C++
  // tells them apart, so copy each name exactly as its class declares it.
  r.add<SetVelocity2dkkk>();
  r.add<BallTriggerEnter>();
  r.add<Collision2dEventkkk>();
  r.add<TriggeTrigger2dEventKKK>();
  // casting and reflection
  r.add<CircleCast2d>();
  // A C++ name cannot start with a digit, hence the leading underscore. Followed by a digit, such
  // a name is reserved only in the global namespace, so it is allowed inside kestrane.
  r.add<_2D_Reflection>();
  r.add<_2D_Active_Object>();
  r.add<RaycastReflection>();
  // Variable and object actions.
  r.add<GetSetFSMIntOperatorKKK>();
  r.add<GetFSMIntChangedKKK>();
  // This type and the next are separate classes whose names differ only in the suffix; each needs
  // its own entry.
  r.add<Vector3OperatorAdvanced>();
  r.add<Vector3OperatorAdvancedkkk>();
  r.add<EnableCollider2D>();
  r.add<SwapSpriteRandom>();
  r.add<SetRandomAudioClipPlay>();
  r.add<KArrayListGetAllChild>();
  // 3D contacts and shapes
  r.add<Collision2DEventPlus>();
  r.add<SetSphereColliderCenter>();
  // Visual motion effects.
  r.add<GameObjectShake2D>();
  r.add<CameraShake>();
  r.add<HitFeedback>();
  r.add<CameraFOV>();
  r.add<RotateObject>();
  r.add<TranslateObject>();
  r.add<ScrollingUVs>();
  r.add<uiFollowMouse>();
  r.add<FadeLight>();
  r.add<BotAnimationControl>();
  r.add<ParticleManager>();
  r.add<kkkMoveTerrainPoints>();
}

}  // namespace kestrane
