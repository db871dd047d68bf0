/*
 * Answers a hit with a swell, a colour flash and a sound. OnCollisionEnter2D filters contacts and
 * turns their speed into a strength; hit applies the cooldown, remembers the look's normal scale
 * and colour, and starts the effect. Update then computes scale and colour from those remembered
 * values and the time since the hit, and settle puts them back. While an effect is active, the
 * remembered values are the true ones and what the object shows is temporary.
 */
#include "game/effects/hit_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip_library.h"
#include "platform/audio/audio_output.h"
#include "platform/engine/engine.h"
#include "platform/fsm/tag_test.h"
#include "platform/physics2d/collider2d.h"
#include "platform/render/sprite_renderer.h"

namespace kestrane {

KESTRANE_DESCRIBE(HitFeedback, Component) {
  return b.doc("Pops, flashes and sounds its object (or its look) when its 2D collider is hit, more for harder hits.")
      .base(Component::Type())
      .field("collideTag", &HitFeedback::collideTag, "Only a party of this tag makes a hit; empty: any.")
      .field("minSpeed", &HitFeedback::minSpeed, "A hit at a lower relative speed is left out.")
      .field("fullSpeed", &HitFeedback::fullSpeed, "The relative speed of a full-strength hit; a slower one pops, flashes and sounds less (a quarter at least); 0 or less: every hit is full.")
      .field("look", &HitFeedback::look, "The object that pops and flashes; none: its own.")
      .field("popScale", &HitFeedback::popScale, "How much the look swells at full strength (0.2: by a fifth of its scale), snapping back over popSeconds.")
      .field("popSeconds", &HitFeedback::popSeconds, "Seconds the swell takes to ease back; 0: no swell.")
      .field("flashColor", &HitFeedback::flashColor, "The colour the look's SpriteRenderer flashes towards (alpha included).")
      .field("flashSeconds", &HitFeedback::flashSeconds, "Seconds the flash takes to fade back; 0: no flash.")
      .field("clips", &HitFeedback::clips, "One of them, at random, plays on each hit (empty: silent).")
      .field("volume", &HitFeedback::volume, "Loudness of a full-strength hit's clip (0 to 1); a softer hit is quieter.")
      .field("cooldown", &HitFeedback::cooldown, "Seconds after a hit within which another is left out.")
      .field("hits", &HitFeedback::hits, kFieldReadOnly, "Working state: hits felt so far (Pop included).")
      .field("lastClip", &HitFeedback::lastClip, kFieldReadOnly, "Working state: the name of the clip the last hit played.")
      .method("Pop", &HitFeedback::Pop, "A hit of full strength now (the cooldown still applies).")
      .build();
}

GameObject* HitFeedback::lookObject() {
  GameObject* o = look.get();
  return o ? o : &gameObject();
}

void HitFeedback::OnCollisionEnter2D(const Collision2D& c) {
  if (!enabled || !gameObject().activeInHierarchy()) return;
  if (!c.collider || !c.collider->alive() || !TagTest(collideTag, &c.collider->gameObject())) return;
  const float speed = c.relativeVelocity.magnitude();
  if (speed < minSpeed) return;
  // With fullSpeed 10, a speed of 4 gives 0.4, which hit turns into 0.25 + 0.75 * 0.4 = 0.55.
  hit(fullSpeed > 0 ? std::clamp(speed / fullSpeed, 0.0f, 1.0f) : 1.0f);
}

void HitFeedback::hit(float strength) {
  const double now = engine().time.time;
  if (now - lastHitAt_ < cooldown) return;
  // Stored for accepted hits alone, so a stream of contacts inside the cooldown does not prolong
  // it.
  lastHitAt_ = now;
  ++hits;
  // Even a soft hit is seen and heard: a quarter of the full effect at least.
  strength = 0.25f + 0.75f * std::clamp(strength, 0.0f, 1.0f);
  GameObject* target = lookObject();
  // The base is taken again only when no effect is running on this object. A hit in mid-swell
  // would otherwise record the swollen scale and tinted colour as normal, and the object would
  // grow with repeated hits.
  if (!active_ || popped_.get() != target) {
    // Must come before popped_ changes, as it restores the object that popped_ and sprite_ still
    // name.
    settle();
    popped_ = target;
    baseScale_ = target->transform().localScale();
    sprite_ = target->GetComponent<SpriteRenderer>();
    if (SpriteRenderer* s = sprite_.get()) baseColor_ = s->color;
  }
  active_ = true;
  strength_ = strength;
  startedAt_ = now;
  if (!clips.empty()) {
    const AudioClipRef& pick = clips[static_cast<size_t>(engine().random.Range(0, static_cast<int>(clips.size())))];
    if (!pick.isNone()) {
      lastClip = pick.name;
      if (const AudioClip* clip = audioClips().find(engine().settings.contentDir, pick.name))
        audioOutput().start(clip, std::clamp(volume * strength, 0.0f, 1.0f), false, 0);
    }
  }
  // Shows the effect at its peak at once, without waiting for the next frame; with both durations
  // 0 it settles straight away.
  Update();
}

void HitFeedback::Update() {
  if (!active_) return;
  GameObject* target = popped_.get();
  // The object is gone, so there is nothing to restore and the effect is just dropped.
  if (!target) {
    active_ = false;
    return;
  }
  const float t = static_cast<float>(engine().time.time - startedAt_);
  // Falls from 1 to 0 over popSeconds. Halfway through, with popScale 0.2 at full strength, the
  // scale factor is 1 + 0.2 * 0.5 * 0.5 = 1.05.
  const float pop = popSeconds > 0 ? std::max(0.0f, 1 - t / popSeconds) : 0.0f;
  const float flash = flashSeconds > 0 ? std::max(0.0f, 1 - t / flashSeconds) : 0.0f;
  if (pop <= 0 && flash <= 0) {
    settle();
    return;
  }
  // Up at once, then back with the square of the time left: a snap, not a swell.
  target->transform().setLocalScale(baseScale_ * (1 + popScale * strength_ * pop * pop));
  if (SpriteRenderer* s = sprite_.get()) {
    const float k = strength_ * flash;
    // Blended from the remembered colour each time, so frames do not add up; a colour set
    // elsewhere during the effect is overwritten.
    s->color = {baseColor_.r + (flashColor.r - baseColor_.r) * k, baseColor_.g + (flashColor.g - baseColor_.g) * k,
                baseColor_.b + (flashColor.b - baseColor_.b) * k, baseColor_.a + (flashColor.a - baseColor_.a) * k};
  }
}

void HitFeedback::settle() {
  // Before the first hit no base has been recorded, so without this test the look would be given
  // meaningless values.
  if (!active_) return;
  active_ = false;
  if (GameObject* target = popped_.get()) target->transform().setLocalScale(baseScale_);
  if (SpriteRenderer* s = sprite_.get()) s->color = baseColor_;
}

}  // namespace kestrane
