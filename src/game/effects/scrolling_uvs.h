#pragma once
// Scrolls the main texture of its renderer's material sideways as time goes by.
#include "platform/engine/component.h"
#include "platform/engine/references.h"
#include "platform/render/renderer.h"

namespace kestrane {

class ScrollingUVs : public Component {
  KESTRANE_TYPE(ScrollingUVs)
 public:
  ScrollingUVs() { setHooks(kUpdate); }
  float scrollSpeed = 0.5f;
  float y = 0;
  Ref<Renderer> rend;

  void Start() override;
  void Update() override;

 private:
  bool warned_ = false;
};

}  // namespace kestrane
