#pragma once
// Keeps its object at the pointer's screen position. On an interface element the element's
// place on the screen follows too, since that is where elements are drawn from.
#include "platform/engine/component.h"

namespace kestrane {

class uiFollowMouse : public Component {
  KESTRANE_TYPE(uiFollowMouse)
 public:
  uiFollowMouse() { setHooks(kUpdate); }
  void Update() override;
};

}  // namespace kestrane
