#pragma once
// Loads one named scene asynchronously behind a progress bar and a percentage label, then hides
// its canvas. Its object survives the load.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/ui.h"

namespace kestrane {

class ProgressSceneLoader : public Component {
  KESTRANE_TYPE(ProgressSceneLoader)
 public:
  Ref<Text> progressText;
  Ref<Slider> slider;
  std::string sceneName;

  void checkLoaded(LoadContext& ctx) const override;
  void Awake() override;
  void Start() override;

  // Shows the progress (0 to 1) on the slider and as a whole, truncated percentage.
  void UpdateProgressUI(float progress);
  // The load routine: starts loading the scene and watches the load (WatchLoad).
  Routine BeginLoad(std::string scene);
  // Polls a load once per run, from the run the scheduler first resumes it in, until it is done.
  Routine WatchLoad(std::shared_ptr<SceneLoadOperation> op);

  // Working state, shown by --dump.
  std::shared_ptr<SceneLoadOperation> operation;
  Ref<Canvas> canvas;
  bool loading() const { return operation != nullptr; }

 private:
  void showCanvas(bool on);
};

}  // namespace kestrane
