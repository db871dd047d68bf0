#include "game/shell/progress_scene_loader.h"

#include "platform/engine/engine.h"

namespace kestrane {

namespace {
// The load under way, as --dump shows it: the scene and its progress, or null.
class OperationCodec : public FieldCodec {
 public:
  std::string kind() const override { return "scene load"; }
  void load(const json&, void*, LoadContext& c) const override { c.fail("no value (working state)"); }
  json dump(const void* f) const override {
    auto& op = *static_cast<const std::shared_ptr<SceneLoadOperation>*>(f);
    if (!op) return nullptr;
    return json{{"scene", op->sceneName}, {"progress", dumpFloat(op->progress)}, {"isDone", op->isDone}};
  }
};
}  // namespace

template <>
struct CodecFor<std::shared_ptr<SceneLoadOperation>> {
  static const FieldCodec& get() {
    static const OperationCodec c;
    return c;
  }
};

KESTRANE_DESCRIBE(ProgressSceneLoader, Component) {
  return b.doc("Loads a scene asynchronously behind a progress bar and percentage label, surviving the load.").base(Component::Type())
      .field("progressText", &ProgressSceneLoader::progressText, "Text label that shows the load's percentage.")
      .field("slider", &ProgressSceneLoader::slider, "Slider that shows the load's progress (0 to 1).")
      .field("operation", &ProgressSceneLoader::operation, kFieldReadOnly, "Working state: the load under way.")
      .field("canvas", &ProgressSceneLoader::canvas, kFieldReadOnly, "Working state: the canvas shown while loading (found among the children).")
      .field("sceneName", &ProgressSceneLoader::sceneName, "The scene loaded at Start (a file in scenes/).")
      .build();
}

namespace {
std::string notAtRoot(const GameObject& o) {
  return "ProgressSceneLoader on " + o.path() +
         ": only an object at the scene's root survives a scene load; this one goes with its root when the load ends";
}
}  // namespace

void ProgressSceneLoader::checkLoaded(LoadContext& ctx) const {
  const GameObject* o = ctx.currentObject();
  if (o && o->parent()) ctx.warn(notAtRoot(*o));
  PathStep at(ctx, std::string("sceneName"));
  // An empty name loads nothing: the run reports it when the load starts and hides the canvas.
  if (sceneName.empty()) ctx.warn("no scene to load: the load fails when it starts");
  if (sceneName.empty() || ctx.sceneExists(sceneName)) return;
  ctx.fail("the name of a scene in scenes/ (no file scenes/" + sceneName + ".json)" + didYouMean(sceneName, ctx.sceneNames()));
}

void ProgressSceneLoader::Awake() {
  canvas = gameObject().GetComponentInChildren<Canvas>(true);
  if (gameObject().parent()) engine().log.warning(notAtRoot(gameObject()));
  Application::DontDestroyOnLoad(&gameObject());
}

void ProgressSceneLoader::Start() {
  UpdateProgressUI(0);
  showCanvas(true);
  engine().startRoutine(this, BeginLoad(sceneName));
}

void ProgressSceneLoader::showCanvas(bool on) {
  if (Canvas* c = canvas.get()) c->gameObject().SetActive(on);
}

void ProgressSceneLoader::UpdateProgressUI(float progress) {
  if (Slider* s = slider.get()) s->value = progress;
  float percent = progress * 100.0f;
  if (Text* t = progressText.get()) t->text = std::to_string(static_cast<int>(percent)) + "%";
}

// Polls the load once per frame: the done flag first, then the progress, so the run that sees
// the load done also shows the final progress before the canvas goes.
Routine ProgressSceneLoader::BeginLoad(std::string scene) { return WatchLoad(engine().scenes.LoadSceneAsync(scene)); }

Routine ProgressSceneLoader::WatchLoad(std::shared_ptr<SceneLoadOperation> op) {
  operation = op;
  for (;;) {
    bool done = op->isDone;
    UpdateProgressUI(op->progress);
    // A load that could not start is never done: the canvas goes as if it were.
    if (done || op->failed) {
      operation = nullptr;
      showCanvas(false);
      // Finished, it stays with the new scene, which is the last it survives: a menu shown
      // again and again brings a new loader each time, and the old ones do not pile up.
      gameObject().dontDestroyOnLoad = false;
      co_return;
    }
    co_await NextFrame{};
  }
}

}  // namespace kestrane
