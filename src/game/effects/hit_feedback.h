#pragma once
// Makes a hit felt: when its object's 2D collider is struck (by a party of `collideTag`, or any
// when empty, at a relative speed of at least `minSpeed`), the `look` object (none: its own
// object) swells by `popScale` and eases back over `popSeconds`, its sprite flashes towards
// `flashColor` and fades back over `flashSeconds`, and one of `clips` plays. Harder hits pop,
// flash and sound more, up to full strength at `fullSpeed`; a hit within `cooldown` seconds of
// the last one is left out. Content may also call Pop() for a hit of full strength.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/physics2d/contact.h"

namespace kestrane {

class SpriteRenderer;

class HitFeedback : public Component, public ContactListener2D {
  KESTRANE_TYPE(HitFeedback)
 public:
  HitFeedback() {
    setHooks(kUpdate);
    setHeard(kCollisionEnter);
  }

  std::string collideTag;
  float minSpeed = 0.5f;
  float fullSpeed = 8;
  Ref<GameObject> look;
  float popScale = 0.2f;
  float popSeconds = 0.18f;
  Color flashColor = Color::white();
  float flashSeconds = 0.12f;
  std::vector<AudioClipRef> clips;
  float volume = 0.8f;
  float cooldown = 0.05f;

  // Working state, shown by the dump.
  int hits = 0;
  std::string lastClip;

  void Pop() { hit(1); }
  void OnCollisionEnter2D(const Collision2D& c) override;
  void Update() override;
  void OnDisable() override { settle(); }

 private:
  // A hit of `strength` 0..1.
  void hit(float strength);
  // Puts the look back as it was before the first hit.
  void settle();
  GameObject* lookObject();

  bool active_ = false;
  float strength_ = 0;
  double startedAt_ = 0;
  double lastHitAt_ = -1e9;
  Vector3 baseScale_{1, 1, 1};
  Color baseColor_ = Color::white();
  Ref<SpriteRenderer> sprite_;
  Ref<GameObject> popped_;
};

}  // namespace kestrane
