#pragma once
// Turns 3D collisions of the machine's own object into an event, when the other party passes
// the chosen test of tag and layer, storing the other party's object and the contact's speed.
// Unlike the 2D contact actions its tag test is a plain comparison: an empty tag matches no
// object, since every object carries a tag. 2D contacts never reach it.
#include <array>
#include <string>

#include "platform/fsm/action.h"
#include "platform/physics3d/contact3d.h"

namespace kestrane {

class Collision2DEventPlus : public FsmStateAction {
  KESTRANE_TYPE(Collision2DEventPlus)
 public:
  enum class Options { ColliderOnly, LayerOnly, ColliderOrLayer, ColliderAndLayer };

  Collision3DType collision = Collision3DType::CollisionEnter;
  Options options = Options::ColliderOnly;
  FsmString collideTag;
  FsmInt collideLayer;
  FsmEventTarget eventTarget;
  FsmEvent sendEvent;
  FsmGameObject storeCollideObject;
  FsmFloat storeForce;

  Collision2DEventPlus() { setPasses(0); }  // contacts only
  void Reset() override;
  void OnPreprocess() override;
  std::string ErrorCheck() override;

  void DoContact(const ContactEvent& contact) override;

  // The handlers, one per kind; each acts only when it is the kind in `collision`.
  void CollisionEnter(const Collision& c) { onCollision(Collision3DType::CollisionEnter, c); }
  void CollisionStay(const Collision& c) { onCollision(Collision3DType::CollisionStay, c); }
  void CollisionExit(const Collision& c) { onCollision(Collision3DType::CollisionExit, c); }
  void ParticleCollision(GameObject* other);

  void StoreCollisionInfo(const Collision& c);

 private:
  void onCollision(Collision3DType kind, const Collision& c);
  // The `options` test on the object that carries the tested collider.
  bool passes(const GameObject& tested) const;
  bool tagMatches(const GameObject& o) const { return o.tag == collideTag.value(); }
};

template <>
struct EnumNames<Collision2DEventPlus::Options> {
  static constexpr std::array names{"ColliderOnly", "LayerOnly", "ColliderOrLayer", "ColliderAndLayer"};
};

}  // namespace kestrane
