/*
 * Draws the level select from the catalog and the progress store, and keeps player settings saved.
 * The screen is thrown away and rebuilt whenever the mode or the difficulty changes, and its
 * buttons call back into the same component. The two components share no pointers: they meet
 * through the global variables and the store, which one writes on a press and the other by
 * watching the globals each frame.
 */
#include "game/arcade/level_select.h"

#include <algorithm>

#include "game/arcade/arcade_ui.h"
#include "game/arcade/level_catalog.h"
#include "game/shell/ad_manager.h"
#include "platform/engine/engine.h"
#include "platform/fsm/variables.h"
#include "platform/services/progress_store.h"

namespace kestrane {

KESTRANE_DESCRIBE(LevelSelect, Component) {
  return b.doc("The level select: tabs by mode, the difficulty, and each level's stars and best, or locked.")
      .base(Component::Type())
      .field("menuScene", &LevelSelect::menuScene, "The scene Back (the button or the key) loads.")
      .field("columns", &LevelSelect::columns, "Levels per row of the grid (below 1 counts as 1).")
      .field("shownMode", &LevelSelect::shownMode, kFieldReadOnly, "Working state: the mode whose levels are shown; at wake the global mode (empty: campaign), or the first of levels.json when it lists no such mode.")
      .method("Play", &LevelSelect::Play, "Loads that scene, unless this level select is already leaving for one.")
      .method("ShowMode", &LevelSelect::ShowMode, "Shows the levels of that mode and sets the global mode to it.")
      .method("NextDifficulty", &LevelSelect::NextDifficulty, "Steps the global difficulty on (easy, normal, hard, easy again), saves it in the progress store and redraws the grid.")
      .build();
}

KESTRANE_DESCRIBE(ProgressSettings, Component) {
  return b.doc("Keeps the chosen language and difficulty in the progress store; banks a bonus shot for a watched video.")
      .base(Component::Type())
      .field("maxBonusShots", &ProgressSettings::maxBonusShots, "The most bonus shots banked at once: a video watched beyond it banks nothing.")
      .field("bonusShots", &ProgressSettings::bonusShots, kFieldReadOnly, "Working state: bonus shots banked, read from the progress store at wake; the next level played with a shot limit adds them all.")
      .build();
}

namespace {
// Without a store this does nothing. A failed write is logged and the caller goes on, so the value
// still holds for the running game.
void save(const std::string& key, const std::string& value) {
  std::string error;
  if (ProgressStore* s = progressStore(); s && !s->setSetting(key, value, error))
    engine().log.warning("Progress not saved: " + error);
}
}  // namespace

// Settles the difficulty and the mode before Start() draws them. The stored difficulty is clamped
// to the three steps that NextDifficulty() cycles through, so a stored 7 becomes 2.
void LevelSelect::Awake() {
  arcade::ensureLanguage(gameObject());
  arcade::dropFinishedLoaders();
  arcade::loadClick();
  // Opened straight from the command line the menu never ran: the chosen difficulty is still the
  // one the player left.
  if (Variable<int>* d = globalVariables().find<int>("difficulty"))
    d->value = std::clamp(arcade::storedInt(progressStore(), "difficulty", d->value), 0, 2);
  Variable<std::string>* m = globalVariables().find<std::string>("mode");
  shownMode = m && !m->value.empty() ? m->value : "campaign";
  const auto& modes = LevelCatalog::current().modes();
  // A mode the catalog does not list would show an empty grid, so the first listed one replaces
  // it. The global keeps its value until a tab is pressed.
  if (!modes.empty() && std::find(modes.begin(), modes.end(), shownMode) == modes.end()) shownMode = modes.front();
}

void LevelSelect::Start() { build(); }

void LevelSelect::Update() {
  // leaving_ is shared by the key, the Back button and Play(): the first request wins and later
  // ones are ignored while the scene loads. Nothing here sets it back.
  if (engine().input.backPressed() && !leaving_) {
    leaving_ = true;
    engine().scenes.LoadSceneAsync(menuScene);
  }
}

// Does not check the lock itself; build() gives locked levels no callback that leads here.
void LevelSelect::Play(const std::string& scene) {
  if (leaving_) return;
  leaving_ = true;
  engine().scenes.LoadSceneAsync(scene);
}

void LevelSelect::ShowMode(const std::string& mode) {
  // `mode` may refer to the string held by a tab's callback, so it is copied before build()
  // discards the tabs.
  shownMode = mode;
  if (Variable<std::string>* m = globalVariables().find<std::string>("mode")) m->value = mode;
  build();
}

void LevelSelect::NextDifficulty() {
  if (Variable<int>* d = globalVariables().find<int>("difficulty")) {
    // Wraps round: 0, 1, 2, then 0 again.
    d->value = (arcade::difficulty() + 1) % 3;
    save("difficulty", std::to_string(d->value));
  }
  build();
}

// Redraws everything from the current state, so no widget has to be updated in place. It must run
// again after any change to shownMode or the difficulty.
void LevelSelect::build() {
  using namespace arcade;
  if (root_) engine().destroy(root_);
  const float w = static_cast<float>(engine().settings.screenWidth);
  const float h = static_cast<float>(engine().settings.screenHeight);
  // Positions are measured from the centre of the screen, so `top` is the upper edge and -top the
  // lower one.
  const float top = h * 0.5f;
  root_ = canvas("Select", 5, &gameObject());
  text(root_, "Title", {0, top - 105}, {w - 40, 60}, 40, kGold, TextAnchor::MiddleCenter, tr("levels_title"));
  button(root_, "Back", {-w * 0.5f + 64, top - 36}, {104, 44}, kGrey, tr("back"), 20, [this] {
    if (!leaving_) {
      leaving_ = true;
      engine().scenes.LoadSceneAsync(menuScene);
    }
  });

  const LevelCatalog& catalog = LevelCatalog::current();
  const auto& modes = catalog.modes();
  // Tabs shrink to fit: at a width of 720, two modes get the full 220 each and four get 165. The
  // empty case avoids a division by zero.
  const float tabW = modes.empty() ? 0 : std::min(220.0f, (w - 60) / static_cast<float>(modes.size()));
  for (size_t i = 0; i < modes.size(); ++i) {
    const std::string mode = modes[i];
    // Centres the row: two tabs of 220 with a gap of 12 land at -116 and 116.
    const float x = (static_cast<float>(i) - (static_cast<float>(modes.size()) - 1) / 2) * (tabW + 12);
    button(root_, "Tab " + mode, {x, top - 180}, {tabW, 56}, mode == shownMode ? kBlue : kGrey, tr("mode_" + mode), 24,
           [this, mode] { ShowMode(mode); });
  }
  const int difficulty = arcade::difficulty();
  button(root_, "Difficulty", {0, top - 248}, {320, 48}, {0.2f, 0.24f, 0.34f, 1},
         tr("difficulty_" + std::to_string(difficulty)), 20, [this] { NextDifficulty(); });

  const ProgressStore* store = progressStore();
  const std::vector<CatalogLevel> levels = catalog.ofMode(shownMode);
  // A column count of 0 would make the division and remainder below undefined.
  const int cols = std::max(1, columns);
  // At a width of 720, four columns would allow 158 and are capped at 120, while eight columns
  // give 73.
  const float cell = std::min(120.0f, (w - 40) / static_cast<float>(cols) - 12);
  int totalStars = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const CatalogLevel& l = levels[i];
    // Fills row by row. With four columns of 120, index 5 is column 1 of row 1, at x = -66 and y =
    // top - 498.
    const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    const Vector2 at{(static_cast<float>(col) - (static_cast<float>(cols) - 1) / 2) * (cell + 12),
                     top - 350 - static_cast<float>(row) * (cell + 28)};
    const bool open = catalog.unlocked(l, difficulty, store);
    // Without a store each level shows blank progress. Stars are added before the lock is looked
    // at, so those of a locked level count in the total too.
    const LevelProgress p = store ? store->level(l.mode, l.scene, difficulty) : LevelProgress{};
    totalStars += p.stars;
    const std::string scene = l.scene;
    const Color c = !open ? Color{0.16f, 0.18f, 0.26f, 1} : p.won ? Color{0.2f, 0.5f, 0.34f, 1} : kBlue;
    // A locked level is still a button, but with no number and an empty callback.
    Button* b = button(root_, "Level " + std::to_string(l.number), at, {cell, cell}, c,
                       open ? std::to_string(l.number) : "", 40, open ? std::function<void()>([this, scene] { Play(scene); })
                                                                      : std::function<void()>());
    GameObject* o = &b->gameObject();
    if (!open) {
      text(o, "Locked", {0, 0}, {cell, 30}, 16, kDim, TextAnchor::MiddleCenter, tr("locked"));
      continue;
    }
    text(o, "Stars", {0, -cell * 0.5f + 18}, {cell, 26}, 20, p.stars > 0 ? kGold : kDim, TextAnchor::MiddleCenter,
         starText(p.stars));
    if (p.won)
      text(o, "Best", {0, cell * 0.5f - 14}, {cell, 20}, 14, kInk, TextAnchor::MiddleCenter, std::to_string(p.best));
  }
  // substr counts bytes, not characters: it keeps the first three bytes of the star text. The
  // total is out of three stars a level, so 12 levels give 36.
  text(root_, "Total", {0, -top + 60}, {w - 40, 40}, 24, kGold, TextAnchor::MiddleCenter,
       starText(3).substr(0, 3) + " " + std::to_string(totalStars) + " / " + std::to_string(levels.size() * 3));
}

// Remembers the values it settles on, so the first Update() does not write back what was just
// read. Without a store the globals stay as they are.
void ProgressSettings::Awake() {
  ProgressStore* store = progressStore();
  if (!store) return;
  if (Variable<std::string>* l = globalVariables().find<std::string>("language")) {
    const std::string saved = store->setting("language");
    if (saved == "en" || saved == "ru") l->value = saved;  // only languages the game ships
    language_ = l->value;
  }
  if (Variable<int>* d = globalVariables().find<int>("difficulty")) {
    d->value = std::clamp(arcade::storedInt(store, "difficulty", d->value), 0, 2);
    difficulty_ = d->value;
  }
  bonusShots = arcade::storedInt(store, "bonus_shots", 0);
}

// Comparing with the last value seen catches a change from any code that sets the globals, and
// saves it once per change, not every frame.
void ProgressSettings::Update() {
  if (Variable<std::string>* l = globalVariables().find<std::string>("language"); l && l->value != language_) {
    language_ = l->value;
    save("language", language_);
  }
  if (Variable<int>* d = globalVariables().find<int>("difficulty"); d && d->value != difficulty_) {
    difficulty_ = d->value;
    save("difficulty", std::to_string(difficulty_));
  }
  if (AdManager* ads = gameObject().GetComponent<AdManager>()) {
    // Counts the step into state 2, not the state itself, which may last many frames and would
    // bank a shot in each.
    if (ads->state == 2 && adState_ != 2) {
      bonusShots = std::min(maxBonusShots, bonusShots + 1);
      save("bonus_shots", std::to_string(bonusShots));
    }
    // Recorded whatever the state is, so leaving 2 makes the next video count again.
    adState_ = ads->state;
  }
}

}  // namespace kestrane
