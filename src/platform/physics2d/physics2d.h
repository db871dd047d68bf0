#pragma once
// Queries of the 2D physics world. A collider counts when it is enabled, its object's layer is in
// the mask and its object's world z lies within [minDepth, maxDepth]; triggers count when
// project.json's queriesHitTriggers says so. A cast that starts inside a collider hits it at
// distance 0 when queriesStartInColliders is set, and ignores that collider otherwise.
#include <cstdint>
#include <limits>

#include "platform/engine/references.h"
#include "platform/physics2d/raycast_hit2d.h"

namespace kestrane {

class Physics2D {
 public:
  static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
  static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr uint32_t AllLayers = ~0u;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The first collider along the ray. The direction need not be unit length; a distance that is
  // infinite, negative or not a number is unlimited.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                              LayerMask layerMask = {DefaultRaycastLayers}, float minDepth = -Infinity,
                              float maxDepth = Infinity);
  // The first collider that a circle of `radius` touches when swept from `origin`.
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Infinity,
                                 LayerMask layerMask = {DefaultRaycastLayers}, float minDepth = -Infinity,
                                 float maxDepth = Infinity);
  // A collider that contains the point (the same one in every run when several do), or null.
  static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask = {AllLayers}, float minDepth = -Infinity,
                                  float maxDepth = Infinity);

  static bool queriesHitTriggers();
  static bool queriesStartInColliders();

  // Told of every ray cast (radius 0) and circle cast with its outcome, for the debug view;
  // none by default.
  using CastObserver = void (*)(Vector2 origin, Vector2 direction, float distance, float radius,
                                const RaycastHit2D& hit);
  static inline CastObserver castObserver = nullptr;

  // While one lives, the world is brought in line with the scene for its first query only: for a
  // caller that runs a burst of queries with no game code between them (a beam's rays). Code
  // that may change the scene in the middle calls resync(), and the next query syncs again.
  class QueryBurst {
   public:
    QueryBurst() : outer_(active_) { active_ = this; }
    ~QueryBurst() { active_ = outer_; }
    QueryBurst(const QueryBurst&) = delete;
    QueryBurst& operator=(const QueryBurst&) = delete;
    void resync() { synced_ = false; }
    // Whether a query now needs a sync; the query then syncs.
    static bool needsSync() {
      if (!active_) return true;
      bool need = !active_->synced_;
      active_->synced_ = true;
      return need;
    }

   private:
    static inline QueryBurst* active_ = nullptr;
    QueryBurst* outer_;
    bool synced_ = false;
  };

  // While one lives, the casts made are shown in its colour, so that the debug view tells each
  // caster's casts apart; casts made outside any are shown in the view's own ray colour.
  class CastColor {
   public:
    explicit CastColor(Color c) : previous_(current_), color_(c) { current_ = &color_; }
    ~CastColor() { current_ = previous_; }
    CastColor(const CastColor&) = delete;
    CastColor& operator=(const CastColor&) = delete;
    // The colour of the innermost living one, or null.
    static const Color* current() { return current_; }

   private:
    static inline const Color* current_ = nullptr;
    const Color* previous_;
    Color color_;
  };
};

}  // namespace kestrane
