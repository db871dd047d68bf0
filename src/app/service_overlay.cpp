/*
 * Builds the objects of the service screens once and drives them from a single component's update.
 * Each frame the notice is shown or hidden first, on a canvas of its own. The main canvas then
 * shows a running ad, or else the open leaderboard screen, or else is switched off; both screens
 * write the same message text. The installer fills the references that the update reads, and
 * without the canvas, message and skip button the update does nothing.
 */
#include "app/service_overlay.h"

#include <cmath>

#include "game/shell/game_multi_lang.h"
#include "game/shell/leaderboard_ids.h"
#include "game/shell/shell_notice.h"
#include "platform/engine/engine.h"
#include "platform/services/local_ad_client.h"
#include "platform/services/local_game_services.h"

namespace kestrane {

KESTRANE_DESCRIBE(ServiceOverlay, Component) { return b.base(Component::Type()).hidden().build(); }

namespace {
// The element's position is an offset from the screen's centre, the pointer counts from the bottom
// left. On a 1080 x 1920 screen the skip button at (0, -576), 200 x 60, has its centre at (540,
// 384) and takes x 440 to 640 and y 354 to 414, edges included. A parent's offset is not added, so
// this fits elements placed straight on the canvas.
bool inside(const UIElement& e, Vector2 p) {
  const float cx = engine().settings.screenWidth * 0.5f + e.anchoredPosition.x;
  const float cy = engine().settings.screenHeight * 0.5f + e.anchoredPosition.y;
  return std::abs(p.x - cx) <= e.size.x * 0.5f && std::abs(p.y - cy) <= e.size.y * 0.5f;
}

Text* label(GameObject* parent, const char* name, Vector2 at, Vector2 size, int fontSize) {
  Text* t = engine().createObject(name, parent)->AddComponent<Text>();
  t->anchoredPosition = at;
  t->size = size;
  t->fontSize = fontSize;
  t->color = Color::white();
  t->alignment = TextAnchor::MiddleCenter;
  t->font = TextFont::Sans;
  return t;
}
}  // namespace

std::string leaderboardScreenText() {
  std::vector<LocalGameServices::Board> boards;
  std::string error;
  std::string text = GameMultiLang::textOr("leaderboard", "Leaderboards");
  // A store that cannot be read still gives a screen with a title and the closing hint.
  if (!localGameServices().leaderboards(boards, error)) {
    text += "\n\n" + GameMultiLang::textOr("boards_unavailable", "The leaderboards cannot be read right now.");
  } else {
    for (const LocalGameServices::Board& b : boards) {
      const std::optional<LeaderboardIds::Title> title = LeaderboardIds::title(b.id);
      text += "\n\n" + (title ? GameMultiLang::textOr(title->key, title->english)
                               : GameMultiLang::textOr("board_other", "Other leaderboard"));
      if (b.best.empty()) text += "\n" + GameMultiLang::textOr("boards_empty", "no scores yet");
      std::string line;
      // At most the first three entries go on one line, as in "1. 900 A   2. 750 B"; fewer entries
      // give a shorter line.
      for (size_t i = 0; i < b.best.size() && i < 3; ++i)
        line += (i ? "   " : "") + std::to_string(i + 1) + ". " + std::to_string(b.best[i].score) + " " + b.best[i].player;
      if (!line.empty()) text += "\n" + line;
    }
  }
  return text + "\n\n" + GameMultiLang::textOr("boards_close", "(tap to close)");
}

void ServiceOverlay::Update() {
  GameObject* c = canvas.get();
  Text* m = message.get();
  Button* s = skip.get();
  // These three are required. The skip label and the notice parts are tested where they are used,
  // so losing one drops only that part.
  if (!c || !m || !s) return;
  if (GameObject* nc = noticeCanvas.get()) {
    const ShellNotice& n = ShellNotice::current();
    const bool up = n.up(engine().time.time);
    // The text is written only while the notice is up.
    if (Text* t = notice.get(); t && up) t->text = n.text;
    nc->SetActive(up);
  }
  const InputState& in = engine().input;
  LocalAdClient& ads = localAdClient();
  LocalGameServices& games = localGameServices();
  if (!ads.showing().empty()) {
    // Held at 0 for the frame in which the end time has passed but the ad is still showing. The
    // rounding up below shows 4.2 seconds as "5 s".
    const double left = std::max(0.0, ads.showEndsAt() - engine().time.time);
    m->text = GameMultiLang::textOr("ad_title", "Advertisement") + "\n" + ads.showing() + "\n" +
              std::to_string(static_cast<int>(std::ceil(left))) + " s";
    if (Text* l = skipLabel.get()) l->text = GameMultiLang::textOr("ad_skip", "Skip");
    s->gameObject().SetActive(true);
    c->SetActive(true);
    if (in.pressed(0) && inside(*s, in.pointer())) ads.Skip();
    return;
  }
  if (games.screenOpen) {
    // The text is built once per opening, not every frame, as it asks the services for the boards.
    // The press is looked at only from the next frame on, so the click that opened the screen does
    // not also close it.
    if (!leaderboardShown_) {
      m->text = leaderboardScreenText();
      leaderboardShown_ = true;
    } else if (in.pressed(0)) {
      games.screenOpen = false;
    }
    s->gameObject().SetActive(false);
    // A closing press hides the canvas in the same frame.
    c->SetActive(games.screenOpen);
    return;
  }
  // Reached with no ad showing and the screen closed; the next opening then builds its text
  // afresh.
  leaderboardShown_ = false;
  c->SetActive(false);
}

void installServiceOverlay() {
  Engine& e = engine();
  const float w = static_cast<float>(e.settings.screenWidth), h = static_cast<float>(e.settings.screenHeight);
  GameObject* root = e.createObject("Service Overlay");
  Application::DontDestroyOnLoad(root);
  GameObject* canvas = e.createObject("Canvas", root);
  canvas->AddComponent<Canvas>()->sortingOrder = 1000;
  // A full-screen button with nothing to do: what is under the overlay cannot be clicked.
  auto* shade = e.createObject("Shade", canvas)->AddComponent<Button>();
  shade->size = {w, h};
  shade->color = {0.03f, 0.04f, 0.08f, 1};
  Text* message = label(canvas, "Message", {0, 60}, {w - 40, h * 0.6f}, 20);
  auto* skip = e.createObject("Skip", canvas)->AddComponent<Button>();
  skip->anchoredPosition = {0, -h * 0.3f};
  skip->size = {200, 60};
  skip->color = {0.8f, 0.3f, 0.25f, 1};
  Text* skipLabel = label(&skip->gameObject(), "Label", {0, 0}, skip->size, 26);
  skipLabel->text = "Skip";
  canvas->SetActive(false);
  // The notice: a dark band near the bottom (a slider with nothing filled, as it takes no press)
  // and its line.
  GameObject* noticeCanvas = e.createObject("Notice", root);
  // One above the main canvas, so the notice is drawn over an ad or the leaderboard.
  noticeCanvas->AddComponent<Canvas>()->sortingOrder = 1001;
  auto* band = e.createObject("Band", noticeCanvas)->AddComponent<Slider>();
  band->anchoredPosition = {0, -h * 0.5f + 90};
  band->size = {w - 40, 70};
  band->backgroundColor = {0.05f, 0.06f, 0.12f, 0.92f};
  band->value = 0;
  Text* notice = label(noticeCanvas, "Text", band->anchoredPosition, {w - 60, 64}, 20);
  noticeCanvas->SetActive(false);
  // The component sits on the root, which is never switched off here, while the two canvases below
  // it are.
  auto* overlay = root->AddComponent<ServiceOverlay>();
  overlay->canvas = Ref<GameObject>(canvas);
  overlay->message = Ref<Text>(message);
  overlay->skip = Ref<Button>(skip);
  overlay->skipLabel = Ref<Text>(skipLabel);
  overlay->noticeCanvas = Ref<GameObject>(noticeCanvas);
  overlay->notice = Ref<Text>(notice);
}

}  // namespace kestrane
