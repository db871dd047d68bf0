#pragma once
// Position, rotation and scale of a scene object, local to its parent. They stay finite: a write
// of a value that is not a finite number is dropped (the last finite one stays) and the object is
// named in one warning for the rest of the run, whoever wrote it.
#include <cmath>
#include <cstdint>

#include "platform/engine/math.h"

namespace kestrane {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void setLocalPosition(Vector3 p) {
    if (!finite(p)) return refuseNonFinite();
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(Quaternion q) {
    q = q.normalized();
    if (!finite(q)) return refuseNonFinite();
    localRotation_ = q;
    touch();
  }
  void setLocalScale(Vector3 s) {
    if (!finite(s)) return refuseNonFinite();
    localScale_ = s;
    touch();
  }
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void setPosition(Vector3 p);
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::Euler(degrees)); }

  // World axes of this object.
  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
  Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
  Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
  void Translate(Vector3 delta) { setPosition(position() + delta); }

  // Grows whenever this transform is written; an ancestor's write does not change it.
  uint64_t version() const { return version_; }

  // A system that mirrors transforms (the 2D physics) watches the ones it mirrors, and with
  // them their ancestors, whose writes move them too. Every write to a watched transform, and
  // every change of its parent, is counted, so the system can tell at a glance that none of
  // its transforms has changed.
  void watch();
  bool watched() const { return watched_; }
  static uint64_t watchedWrites() { return watchedWrites_; }

 private:
  friend class GameObject;
  void touch() {
    ++version_;
    if (watched_) ++watchedWrites_;
  }
  static bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
  static bool finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
  }
  void refuseNonFinite();
  bool warnedNonFinite_ = false;
  static inline uint64_t watchedWrites_ = 0;
  bool watched_ = false;
  GameObject& owner_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  uint64_t version_ = 0;
};

}  // namespace kestrane
