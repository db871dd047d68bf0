#include "platform/physics3d/register.h"

#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"

namespace kestrane {

void registerPhysics3dTypes() {
  auto& r = TypeRegistry::instance();
  r.add<Rigidbody>();
  r.add<Collider>();  // for references to any 3D collider; being abstract, content cannot place one
  r.add<SphereCollider>();
  r.add<BoxCollider>();
  r.add<CapsuleCollider>();
  Physics3DWorld::instance();
}

}  // namespace kestrane
