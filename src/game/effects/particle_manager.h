#pragma once
// Shows the children of its object one at a time, stepping forward and backward with
// wrap-around, and names the one shown in a text label.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/engine/ui.h"

namespace kestrane {

class ParticleManager : public Component {
  KESTRANE_TYPE(ParticleManager)
 public:
  ParticleManager() { setHooks(0); }
  int pLength = 0;
  int pCurrent = 0;
  Ref<Text> pText;
  int pTest = 0;
  std::vector<Ref<GameObject>> particles;
  bool disableObject = false;
  Ref<GameObject> goToDisable;

  void Start() override;
  void GoForward();
  void GoBackward();

 private:
  void activate(int index, bool on);
  void showName();
};

}  // namespace kestrane
