#pragma once
// Sits on an object that reacts to the reflected beam: the content wires what happens when the
// beam reaches it and when the beam lets go of it.
#include "platform/engine/component.h"
#include "platform/engine/references.h"

namespace kestrane {

class _2D_Active_Object : public Component {
  KESTRANE_TYPE(_2D_Active_Object)
 public:
  EventList On_Raycast;
  EventList On_Raycast_Stop;

  _2D_Active_Object() { setHooks(0); }
  // Content calls these as "_Invoke" and "_Invoke_Stop" (C++ keeps a leading underscore and a
  // capital for itself).
  void Invoke() { On_Raycast.Invoke(); }
  void Invoke_Stop() { On_Raycast_Stop.Invoke(); }
};

}  // namespace kestrane
