/*
 * Publishes the two event lists for content to fill and the two methods that run them, so a wired
 * reaction can also be set off without a beam.
 */
#include "game/casting/2d_active_object.h"

namespace kestrane {

KESTRANE_DESCRIBE(_2D_Active_Object, Component) {
  return b.doc("Marks an object the reflected beam can touch; its event lists fire when the beam starts and stops touching it.").base(Component::Type())
      .field("On_Raycast", &_2D_Active_Object::On_Raycast)
      .field("On_Raycast_Stop", &_2D_Active_Object::On_Raycast_Stop)
      .method("_Invoke", &_2D_Active_Object::Invoke)
      .method("_Invoke_Stop", &_2D_Active_Object::Invoke_Stop)
      .build();
}

}  // namespace kestrane
