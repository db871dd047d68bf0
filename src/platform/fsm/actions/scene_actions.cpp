/*
 * Requests scene changes and samples the pointer for state machines. A typed-in scene name is
 * checked against the content at load time, and entering the state later hands the request to the
 * scene manager. The button actions share one test routine, called on enter and on update, which
 * stores its answer and then may send an event. The position action just copies the current
 * pointer position into a variable.
 */
#include "platform/fsm/actions/scene_actions.h"

#include "platform/engine/engine.h"

namespace kestrane {

KESTRANE_DESCRIBE(LoadScene, Action) {
  return b.doc("Loads a scene by name in single mode, or reloads the current one.").runs("Once on enter, then it finishes. The new scene replaces this one at the start of a later frame.").base(FsmStateAction::Type())
      .field("sceneName", &LoadScene::sceneName, "The scene loaded (a file in scenes/; checked when typed in).")
      .field("reload", &LoadScene::reload, "On: reload the current scene instead.")
      .build();
}

void LoadScene::Reset() {
  sceneName = {};
  reload = false;
}

// Only a literal name can be judged here: a variable gets its value at run time, and with reload
// on the name is never used.
void LoadScene::checkLoaded(LoadContext& ctx) const {
  if (reload || sceneName.IsNone() || sceneName.UsesVariable() || sceneName.value().empty()) return;
  if (ctx.sceneExists(sceneName.value())) return;
  // This needs to be a named local so that it lives until fail has run; a temporary would be gone
  // by then.
  PathStep at(ctx, std::string("sceneName"));
  ctx.fail("the name of a scene in scenes/ (no file scenes/" + sceneName.value() + ".json)" +
           didYouMean(sceneName.value(), ctx.sceneNames()));
}

void LoadScene::OnEnter() {
  // Finishing comes before the loading test, so the action ends even when its request is dropped.
  Finish();
  SceneManager& scenes = engine().scenes;
  // A second request while one is under way would only replace the new scene again.
  if (!scenes.loading()) scenes.LoadSceneAsync(reload ? scenes.activeScene() : sceneName.value());
}

// A line comment inside this macro would swallow the lines after it, because the backslashes join
// them first.
#define KESTRANE_DESCRIBE_POINTER(Name, Doc)          \
  KESTRANE_DESCRIBE(Name, Action) {              \
    return b.doc(Doc).runs("On enter and every frame while the state is active. Writes storeResult every frame; sends sendEvent at most once a frame when the test holds.").base(FsmStateAction::Type())        \
        .field("button", &Name::button, "The pointer button: 0 left, 1 right, 2 middle.")          \
        .field("sendEvent", &Name::sendEvent, "Sent in a frame where the test holds.")    \
        .field("storeResult", &Name::storeResult, kFieldWritten, "Receives whether the test holds this frame.") \
        .build();                                \
  }
KESTRANE_DESCRIBE_POINTER(GetMouseButtonDown, "Sends an event in a frame where a pointer button went down.")
KESTRANE_DESCRIBE_POINTER(GetMouseButtonUp, "Sends an event in a frame where a pointer button came up.")
KESTRANE_DESCRIBE_POINTER(GetMouseButton, "Stores whether a pointer button is held and sends an event while it is.")

void PointerButtonAction::Reset() {
  button = {};
  sendEvent = {};
  storeResult = {};
}

void PointerButtonAction::DoTest() {
  const int b = button.value();
  bool hit = false;
  switch (test_) {
    case Test::Down: hit = Input::GetMouseButtonDown(b); break;
    case Test::Up: hit = Input::GetMouseButtonUp(b); break;
    case Test::Held: hit = Input::GetMouseButton(b); break;
  }
  // Stored before the send, so whatever reacts to the event already reads this frame's result.
  storeResult.setValue(hit);
  const int64_t frame = engine().time.frameCount;
  if (hit && sentFrame_ != frame) {
    // Marked before sending, so coming back here during the send cannot send again. If enter and
    // update both run in frame 120, the second finds 120 and stays silent; a button still held in
    // frame 121 sends again.
    sentFrame_ = frame;
    SendEvent(sendEvent);
  }
}

KESTRANE_DESCRIBE(GetMousePosition, Action) {
  return b.doc("Stores the pointer's position in screen pixels.").runs("On enter, and every frame with everyFrame. Writes storeResult.").resultsOnly().base(FsmStateAction::Type())
      .field("storeResult", &GetMousePosition::storeResult, kFieldWritten, "Receives the pointer's position in screen pixels (x right, y up from the bottom left; z = 0). ScreenToWorldPoint turns it into world units.")
      .field("everyFrame", &GetMousePosition::everyFrame, "On: repeat every frame; off: once on enter.")
      .build();
}

void GetMousePosition::Reset() {
  storeResult = {};
  everyFrame = false;
}

void GetMousePosition::DoWork() { storeResult.setValue(Input::mousePosition()); }

}  // namespace kestrane
