#pragma once
// The reflected beam: every physics step while active, a ray from the source along its local x
// axis bounces off the colliders of the reflection and obstacle layers, up to
// `current_rays_count` rays; the path is drawn by the line renderer on this object (in its local
// space, each corner bevelled); tagged objects hear when the beam reaches them and when it lets
// go; a hit on the obstacle layer ends the beam and is kept for other code to read.
//
// Only one tagged object is remembered: a newly reached one gets On_Raycast and becomes the
// remembered one; a step that reaches no tagged object at all tells the remembered one
// On_Raycast_Stop and forgets it. Event lists run at once, inside the step; what they do to the
// world is seen by the next ray.
#include <array>
#include <string>
#include <vector>

#include "game/casting/2d_active_object.h"
#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/physics2d/raycast_hit2d.h"
#include "platform/render/line_renderer.h"

namespace kestrane {

class _2D_Reflection : public Component {
  KESTRANE_TYPE(_2D_Reflection)
 public:
  bool activate_at_start = true;
  std::string sorting_layer_name = "Default";
  int sorting_order = 0;
  TransformRef ray_source;  // none: this object's own
  int current_rays_count = 3;
  LayerMask reflection_layers;
  LayerMask obstacle_layers;  // one layer; with more, the one nearest log2 of the mask
  std::string Active_Objects_Tag = "Player";

  static constexpr int max_rays = 30;

  _2D_Reflection() { setHooks(kFixedUpdate); }

  void Activate() { active = true; }
  // Freezes the beam as it is: the line stays drawn and the remembered object is not told.
  void Deactivate() { active = false; }
  void Set_Rays_Count(int count);
  // The hits of the latest step, in ray order (a ray whose collider has gone since is left out).
  std::vector<RaycastHit2D> Get_All_Active_Hits() const;
  RaycastHit2D Get_Current_Obstacle_Hit() const { return current_obstacle; }

  // What the latest step did, for summaries and tests.
  bool isActive() const { return active; }
  int pathPointCount() const { return static_cast<int>(points.size()); }

  void Start() override;
  void FixedUpdate() override;

 private:
  // How many rays this step may still cast: the count as it reads now, never past the table.
  int raysAllowed() const;
  bool isObstacle(const GameObject& o) const;
  bool touchTagged(GameObject& o, bool& touchedTagged);
  void Update_LineRend();

  Ref<LineRenderer> line_rend;
  std::array<RaycastHit2D, max_rays> rhits_2d{};
  int rays_cast = 0;  // slots of rhits_2d the latest step filled
  std::vector<Vector2> points;
  std::array<Vector2, max_rays + 1> local_points{};  // made from points every step, kept
  Vector2 current_origin, current_dir;
  LayerMask combined_mask;
  RaycastHit2D current_obstacle;
  Ref<_2D_Active_Object> last_active_object, current_active_object;
  bool active = false;
};

}  // namespace kestrane
