/*
 * Publishes the two event lists to content and binds the names _Invoke and _Invoke_Stop to the C++
 * methods Invoke and Invoke_Stop; content calls them by these strings, so changing one breaks the
 * content that uses it.
 */
#include "game/casting/2d_active_object.h"

namespace kestrane {

KESTRANE_DESCRIBE(_2D_Active_Object, Component) {
  return b.doc("Marks an object the reflected beam can touch; its event lists fire when the beam starts and stops touching it.").base(Component::Type())
      .field("On_Raycast", &_2D_Active_Object::On_Raycast, "Runs when the reflected beam starts touching this object (it must carry the beam's Active_Objects_Tag).")
      .field("On_Raycast_Stop", &_2D_Active_Object::On_Raycast_Stop, "Runs when a beam step touches no tagged object any more after touching this one.")
      .method("_Invoke", &_2D_Active_Object::Invoke, "Runs On_Raycast now.")
      .method("_Invoke_Stop", &_2D_Active_Object::Invoke_Stop, "Runs On_Raycast_Stop now.")
      .build();
}

}  // namespace kestrane
