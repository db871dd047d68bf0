/*
 * Works out world placement from local values by asking the parent, which asks its own, up to the
 * root; nothing is cached, so deeper objects cost more to read. World setters turn the value into
 * the parent's space and go through the local setters, which check it and count the write.
 */
#include "platform/engine/transform.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace kestrane {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Ancestors of a watched transform are watched already, so the walk stops at the first one.
void Transform::watch() {
  for (Transform* t = this; t && !t->watched_; t = t->parent()) t->watched_ = true;
}

void Transform::refuseNonFinite() {
  if (warnedNonFinite_) return;
  warnedNonFinite_ = true;
  engine().log.warning("Transform: " + owner_.path() +
                       " was given a position, rotation or scale that is not a finite number: it keeps its last one");
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vector3 p) {
  const Transform* par = parent();
  // With an unrotated parent at x 10 and scale 2, a world x of 14 is stored as 2.
  setLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
  const Transform* par = parent();
  // The inverse goes on the left because rotation() multiplies the parent's there.
  setLocalRotation(par ? par->rotation().inverse() * q : q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = rotation() * Vector3::Scale(lossyScale(), local);
  return p + position();
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 d = rotation().inverse() * (world - position());
  Vector3 s = lossyScale();
  // An axis scaled to 0 cannot be undone; 0 stands in for the infinity or NaN a division would
  // give.
  auto safe = [](float v, float by) { return by != 0 ? v / by : 0.0f; };
  return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

}  // namespace kestrane
