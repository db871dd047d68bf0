#include "game/casting/2d_reflection.h"

#include <algorithm>
#include <cmath>

#include "game/casting/cast_colors.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"

namespace kestrane {

KESTRANE_DESCRIBE(_2D_Reflection, Component) {
  return b.doc("A beam reflected off 2D colliders up to a ray count, drawn as a bevelled line, stopped by the obstacle layer.").base(Component::Type())
      .field("activate_at_start", &_2D_Reflection::activate_at_start, "On: the beam starts casting at Start; off: it waits for Activate.")
      .field("sorting_layer_name", &_2D_Reflection::sorting_layer_name, "Sorting layer given to the LineRenderer on this object at Start.")
      .field("sorting_order", &_2D_Reflection::sorting_order, "Order within the sorting layer given to the LineRenderer at Start.")
      .field("ray_source", &_2D_Reflection::ray_source, "The object the beam leaves from along its local x axis (none: this object).")
      .field("current_rays_count", &_2D_Reflection::current_rays_count, "How many rays (bounces) each physics step may cast, read before every ray (at most 30).")
      .field("reflection_layers", &_2D_Reflection::reflection_layers, "Layers the beam bounces off; fixed at Start together with obstacle_layers.")
      .field("obstacle_layers", &_2D_Reflection::obstacle_layers, "The layer that ends the beam (one layer; with several bits, the one nearest log2 of the mask).")
      .field("Active_Objects_Tag", &_2D_Reflection::Active_Objects_Tag, "Objects of this tag hear the beam through their _2D_Active_Object (they must lie on a layer of the two masks).")
      .method("Activate", &_2D_Reflection::Activate, "Starts casting every physics step.")
      .method("Deactivate", &_2D_Reflection::Deactivate, "Freezes the beam as it is: the line stays drawn and the touched object is not told.")
      .method("Set_Rays_Count", &_2D_Reflection::Set_Rays_Count, "Sets current_rays_count, clamped to 1..30.")
      .method("Get_All_Active_Hits", &_2D_Reflection::Get_All_Active_Hits, "The hits of the latest step, in ray order.")
      .method("Get_Current_Obstacle_Hit", &_2D_Reflection::Get_Current_Obstacle_Hit, "The obstacle hit that ended the latest step's beam (empty when none).")
      .build();
}

namespace {

// The ray starts again this far along the way to the hit, just short of the surface.
constexpr float kPullBack = 0.995f;
// Each inner corner of the drawn path is a short bevel: the line leaves the incoming segment
// 1.5 % before the corner and joins the outgoing one 0.5 % after it.
constexpr float kBevelIn = 0.985f;
constexpr float kBevelOut = 0.005f;
// The line's vertices at set-up: two for every ray of the largest beam.
constexpr int kSetUpVertices = 2 * _2D_Reflection::max_rays;

Vector2 lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

}  // namespace

void _2D_Reflection::Set_Rays_Count(int count) { current_rays_count = std::clamp(count, 1, max_rays); }

std::vector<RaycastHit2D> _2D_Reflection::Get_All_Active_Hits() const {
  std::vector<RaycastHit2D> hits;
  for (int i = 0; i < rays_cast; ++i)
    if (rhits_2d[i]) hits.push_back(rhits_2d[i]);
  return hits;
}

int _2D_Reflection::raysAllowed() const { return std::min(current_rays_count, max_rays); }

void _2D_Reflection::Start() {
  if (!ray_source) ray_source.object = &gameObject();
  Transform& source = *ray_source.get();
  line_rend = gameObject().GetComponent<LineRenderer>();
  if (LineRenderer* line = line_rend.get()) {
    line->useWorldSpace = false;
    line->setPositionCount(kSetUpVertices);
    for (int i = 0; i < kSetUpVertices; ++i) line->SetPosition(i, source.position());
    line->sortingLayerName = sorting_layer_name;
    line->sortingOrder = sorting_order;
  }
  current_origin = source.position().xy();
  current_dir = source.right().xy();
  points.reserve(max_rays + 1);
  points.assign(1, current_origin);
  rhits_2d.fill({});
  rays_cast = 0;
  // Fixed here: later changes of either mask do not change what the rays see.
  combined_mask.value = reflection_layers.value | obstacle_layers.value;
  if (activate_at_start) active = true;
}

// The obstacle layer is the integer nearest to log2 of the mask. An empty mask, or one with the
// top bit set (a negative number as the game stores masks), names no layer.
bool _2D_Reflection::isObstacle(const GameObject& o) const {
  const uint32_t mask = obstacle_layers.value;
  if (mask == 0 || (mask & 0x80000000u) != 0) return false;
  return o.layer == static_cast<int>(std::lround(std::log2(static_cast<double>(mask))));
}

// A tagged object that carries no _2D_Active_Object counts as touched; there is nothing on it
// to tell.
// True when an event list ran.
bool _2D_Reflection::touchTagged(GameObject& o, bool& touchedTagged) {
  if (!o.CompareTag(Active_Objects_Tag)) return false;
  current_active_object = o.GetComponent<_2D_Active_Object>();
  touchedTagged = true;
  if (current_active_object.id() == last_active_object.id()) return false;
  _2D_Active_Object* reached = current_active_object.get();
  if (reached) reached->On_Raycast.Invoke();
  last_active_object = current_active_object;
  return reached != nullptr;
}

void _2D_Reflection::FixedUpdate() {
  if (!active) return;
  Transform* source = ray_source.get();
  if (!source) return;  // the source object has gone: nothing to cast from
  current_origin = source->position().xy();
  current_dir = source->right().xy();
  points.clear();
  points.push_back(current_origin);
  bool touchedTagged = false;
  bool stopped = false;
  rays_cast = 0;
  Physics2D::QueryBurst burst;
  // Read before every ray: an event list run by this step may change it.
  for (int i = 0; i < raysAllowed(); ++i) {
    RaycastHit2D& hit = rhits_2d[i];
    {
      Physics2D::CastColor look(cast_colors::kBeamRay);
      hit = Physics2D::Raycast(current_origin, current_dir, Physics2D::Infinity, combined_mask);
    }
    rays_cast = i + 1;
    GameObject* o = hit.gameObject();
    // A miss leaves origin and direction as they are: every further ray repeats it.
    if (!o) continue;
    current_origin = lerp(current_origin, hit.point, kPullBack);
    points.push_back(current_origin);
    current_dir = Vector3::Reflect(Vector3(current_dir), Vector3(hit.normal)).xy();
    if (touchTagged(*o, touchedTagged)) {
      burst.resync();
      // What the event lists destroyed is gone everywhere at once, the obstacle too.
      o = hit.gameObject();
    }
    if (o && isObstacle(*o)) {
      current_obstacle = hit;
      stopped = true;
      break;
    }
  }
  if (!stopped) current_obstacle = {};
  if (!touchedTagged && last_active_object.isSet()) {
    _2D_Active_Object* left = last_active_object.get();
    last_active_object.reset();
    if (left) left->On_Raycast_Stop.Invoke();
  }
  Update_LineRend();
}

void _2D_Reflection::Update_LineRend() {
  LineRenderer* line = line_rend.get();
  if (!line) return;
  const int n = static_cast<int>(points.size());
  if (n < 2) {
    line->setPositionCount(2);
    line->SetPosition(0, {});
    line->SetPosition(1, {});
    return;
  }
  const Transform& self = transform();
  for (int i = 0; i < n; ++i) local_points[i] = self.InverseTransformPoint(Vector3(points[i])).xy();
  line->setPositionCount(2 * n - 2);
  line->SetPosition(0, Vector3(local_points[0]));
  line->SetPosition(2 * n - 3, Vector3(local_points[n - 1]));
  for (int i = 0; i + 2 < n; ++i) {
    line->SetPosition(2 * i + 1, Vector3(lerp(local_points[i], local_points[i + 1], kBevelIn)));
    line->SetPosition(2 * i + 2, Vector3(lerp(local_points[i + 1], local_points[i + 2], kBevelOut)));
  }
}

}  // namespace kestrane
