/*
 * Runs one round of an arcade level, from the scene's load to the change to another scene. Awake
 * fixes the difficulty and its limits and readies sounds, ads and leaderboard; Start counts what
 * the goal needs and builds the HUD. The level's pieces then report through calls such as GoalStep
 * and shotFired, which move counters and leave the verdict to Update. Update calls finish, which
 * settles score, stars and storage, then showResult after a short delay. The state in result,
 * paused, finishing_ and adShowing_ decides what may happen next, and the buttons that change
 * scene go through leaveFor.
 */
#include "game/arcade/arcade_level.h"

#include <algorithm>
#include <cmath>

#include "game/arcade/arcade_ui.h"
#include "game/arcade/boss.h"
#include "game/arcade/crystal.h"
#include "game/arcade/gem.h"
#include "game/arcade/launcher.h"
#include "game/arcade/level_catalog.h"
#include "game/shell/ad_manager.h"
#include "game/shell/play_game_services.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/fsm/variables.h"
#include "platform/services/data_folder.h"
#include "platform/services/progress_store.h"

namespace kestrane {

// The limits use 0 for "none", but shotsLeft uses -1 for it, because 0 there means the player has
// run out. The fields marked kFieldReadOnly are written by the round itself as it goes.
KESTRANE_DESCRIBE(ArcadeLevel, Component) {
  return b.doc("A level's goal, limits by difficulty, score and stars, and its panels: HUD, pause and result.")
      .base(Component::Type())
      .field("goal", &ArcadeLevel::goal, "What wins the level: every Gem collected, every Crystal lit, targetScore reached, or the health of every Boss knocked off.")
      .field("targetScore", &ArcadeLevel::targetScore, "The score that wins a Score goal (the other goals leave it unread).")
      .field("shotsEasy", &ArcadeLevel::shotsEasy, "Shots at easy (difficulty 0); 0: as many as the player likes.")
      .field("shotsNormal", &ArcadeLevel::shotsNormal, "Shots at normal (difficulty 1); 0: as many as the player likes.")
      .field("shotsHard", &ArcadeLevel::shotsHard, "Shots at hard (difficulty 2); 0: as many as the player likes.")
      .field("secondsEasy", &ArcadeLevel::secondsEasy, "Seconds of game time at easy before the round is lost by time; 0: no time limit.")
      .field("secondsNormal", &ArcadeLevel::secondsNormal, "Seconds of game time at normal before the round is lost by time; 0: no time limit.")
      .field("secondsHard", &ArcadeLevel::secondsHard, "Seconds of game time at hard before the round is lost by time; 0: no time limit.")
      .field("paceEasy", &ArcadeLevel::paceEasy, "At easy, the factor on the speed of every Mover and Boss, on a Mover's spin and on how often bosses attack.")
      .field("paceNormal", &ArcadeLevel::paceNormal, "At normal, the factor on the speed of every Mover and Boss, on a Mover's spin and on how often bosses attack.")
      .field("paceHard", &ArcadeLevel::paceHard, "At hard, the factor on the speed of every Mover and Boss, on a Mover's spin and on how often bosses attack.")
      .field("twoStars", &ArcadeLevel::twoStars, "A win scoring at least this (end bonus included) earns a second star.")
      .field("threeStars", &ArcadeLevel::threeStars, "A win scoring at least this (end bonus included) earns a third star.")
      .field("pointsPerShotLeft", &ArcadeLevel::pointsPerShotLeft, "Points added on a win for each shot left (none when shots are unlimited).")
      .field("pointsPerSecondLeft", &ArcadeLevel::pointsPerSecondLeft, "Points added on a win for each whole second left (none without a time limit).")
      .field("titleKey", &ArcadeLevel::titleKey, "The level's name at the top of the HUD, a key of the language table (after its number); empty: the scene's name.")
      .field("hintKey", &ArcadeLevel::hintKey, "A hint shown at the bottom until the first shot, a key of the language table; empty: none.")
      .field("music", &ArcadeLevel::music, "Loops under the level from its start; none: no music.")
      .field("winSound", &ArcadeLevel::winSound, "Plays when the level is won.")
      .field("loseSound", &ArcadeLevel::loseSound, "Plays when the level is lost.")
      .field("starSound", &ArcadeLevel::starSound, "Plays as the result panel of a win opens, louder for more stars.")
      .field("accent", &ArcadeLevel::accent, "The HUD's accent colour: its stripe, the goal line, and the result panel's stripe after a win.")
      .field("menuScene", &ArcadeLevel::menuScene, "The scene that Menu (the buttons, and Back on a result) loads.")
      .field("levelsScene", &ArcadeLevel::levelsScene, "The scene the Levels button after a loss loads, and Next when no next level follows.")
      .field("mode", &ArcadeLevel::mode, kFieldReadOnly, "Working state: the level's mode in levels.json; a level it does not list counts as bosses with a Boss goal, else campaign.")
      .field("number", &ArcadeLevel::number, kFieldReadOnly, "Working state: the level's number in its mode (0: not in levels.json).")
      .field("difficultyPlayed", &ArcadeLevel::difficultyPlayed, kFieldReadOnly, "Working state: the difficulty of the round (0 easy, 1 normal, 2 hard), from the global difficulty at wake.")
      .field("score", &ArcadeLevel::score, kFieldReadOnly, "Working state: points so far (a win adds its end bonus); copied every frame to the global int score, when there is one.")
      .field("shotsLeft", &ArcadeLevel::shotsLeft, kFieldReadOnly, "Working state: shots the player still has; -1: no limit.")
      .field("timeLeft", &ArcadeLevel::timeLeft, kFieldReadOnly, "Working state: seconds left (0 without a time limit).")
      .field("goalDone", &ArcadeLevel::goalDone, kFieldReadOnly, "Working state: goal steps so far: every gem collected, crystal lit and boss hit counts one, whatever the goal.")
      .field("goalTotal", &ArcadeLevel::goalTotal, kFieldReadOnly, "Working state: the steps the goal needs, counted at start: the gems, the crystals, or the bosses' health added up (targetScore for Score).")
      .field("stars", &ArcadeLevel::stars, kFieldReadOnly, "Working state: the stars of a win (1 to 3); 0 until then.")
      .field("result", &ArcadeLevel::result, kFieldReadOnly, "Working state: playing, won or lost.")
      .field("lostBy", &ArcadeLevel::lostBy, kFieldReadOnly, "Working state: why the round was lost: shots or time (empty otherwise).")
      .field("paused", &ArcadeLevel::paused, kFieldReadOnly, "Working state: the pause panel is open and game time stands still.")
      .method("AddScore", &ArcadeLevel::AddScore, "Adds points to the score (never below 0), unless the round is over.")
      .method("GoalStep", &ArcadeLevel::GoalStep, "Counts one step towards the goal (a gem, a crystal, a boss hit), unless the round is over.")
      .method("LoseShot", &ArcadeLevel::LoseShot, "Takes a shot away when shots are limited and one is left, unless the round is over.")
      .method("AddShot", &ArcadeLevel::AddShot, "Gives one more shot when shots are limited.")
      .method("Pause", &ArcadeLevel::Pause, "While the round is on: stops game time (timeScale 0) and opens the pause panel.")
      .method("Resume", &ArcadeLevel::Resume, "Closes the pause panel and lets game time run again.")
      .method("Retry", &ArcadeLevel::Retry, "Loads the level's scene again (after an interstitial when one is due).")
      .method("Next", &ArcadeLevel::Next, "After a win loads the next level of levels.json, otherwise (or after the last) levelsScene.")
      .method("Menu", &ArcadeLevel::Menu, "Loads menuScene (after an interstitial when one is due).")
      .method("WatchForShot", &ArcadeLevel::WatchForShot, "After a loss by shots, once a round: shows a rewarded video; watched to the end, the round goes on with one more shot.")
      .build();
}

namespace {
// Held in a function's static, so it is built on first use and does not depend on the order in
// which other statics are set up.
Ref<ArcadeLevel>& currentLevel() {
  static Ref<ArcadeLevel> level;
  return level;
}

int settingInt(const ProgressStore* s, const std::string& key) { return arcade::storedInt(s, key, 0); }

// Settings are kept as text, so the number is written in decimal. A failed write is logged and
// play goes on; without a store nothing happens.
void setSetting(ProgressStore* s, const std::string& key, int value) {
  std::string error;
  if (s && !s->setSetting(key, std::to_string(value), error)) engine().log.warning("Progress not saved: " + error);
}

// Minutes and seconds, rounded up so that 0:00 appears only once the time is really out: 0.3 gives
// 0:01, 61.2 gives 1:02. Negative times count as 0.
std::string clock(float seconds) {
  const int s = std::max(0, static_cast<int>(std::ceil(seconds)));
  const int r = s % 60;
  return std::to_string(s / 60) + ":" + (r < 10 ? "0" : "") + std::to_string(r);
}
}  // namespace

ArcadeLevel* ArcadeLevel::current() { return currentLevel().get(); }

// Sets up what the rest of the class takes for granted: after this ads_ and services_ are set, and
// finish, Update and leaveFor use them without a check.
void ArcadeLevel::Awake() {
  currentLevel() = Ref<ArcadeLevel>(this);
  // Time may still stand at 0 from a pause elsewhere, which would leave this round frozen.
  engine().time.timeScale = 1;
  difficultyPlayed = arcade::difficulty();
  if (const CatalogLevel* l = LevelCatalog::current().find(engine().scenes.activeScene())) {
    mode = l->mode;
    number = l->number;
  } else {
    // The scene is not in the catalog: number stays 0, so the HUD title gets no number in front,
    // and the goal alone picks the mode under which a win is stored.
    mode = goal == ArcadeGoal::Boss ? "bosses" : "campaign";
  }
  arcade::ensureLanguage(gameObject());
  arcade::dropFinishedLoaders();
  // A component already on the object is used as it is; one is added only where there is none.
  ads_ = gameObject().GetComponent<AdManager>();
  if (!ads_) ads_ = gameObject().AddComponent<AdManager>();
  services_ = gameObject().GetComponent<PlayGameServices>();
  if (!services_) services_ = gameObject().AddComponent<PlayGameServices>();

  // Turns the setting's 0 (no limit) into -1, which keeps shotsLeft == 0 free to mean "out of
  // shots" in canShoot and Update.
  shotsLeft = limitShots() > 0 ? limitShots() : -1;
  timeLeft = limitSeconds();
  // A bonus shot banked in the menu (a rewarded video) is spent on the next level played.
  ProgressStore* store = progressStore();
  // With 4 shots at hard and 2 banked, the round starts with 6 and the bank goes back to 0. A
  // level without a shot limit leaves the bank untouched for a later one.
  if (const int banked = settingInt(store, "bonus_shots"); banked > 0 && shotsLeft >= 0) {
    shotsLeft += banked;
    setSetting(store, "bonus_shots", 0);
  }
  // Goes through pointers, so the level's own fields are loaded, and before the music below is
  // handed to its source.
  for (const AudioClipRef* c : {&music, &winSound, &loseSound, &starSound}) arcade::loadClip(*c);
  arcade::loadClick();
  if (!music.isNone()) {
    GameObject* m = engine().createObject("Music", &gameObject());
    auto* src = m->AddComponent<AudioSource>();
    // Play is called by hand further down, once loop, volume and clip are set.
    src->playOnAwake = false;
    src->loop = true;
    src->volume = 0.45f;
    src->clip = music;
    src->Play();
  }
}

// Fixes goalTotal for the whole round. Boss health is read here, before any hit counted by
// GoalStep, and a negative health counts as 0 so that it cannot lower the sum: bosses with 5 and 3
// need 8 steps.
void ArcadeLevel::Start() {
  goalTotal = 0;
  for (GameObject* o : engine().objects()) {
    if (goal == ArcadeGoal::Gems && o->GetComponent<Gem>()) ++goalTotal;
    if (goal == ArcadeGoal::Crystals && o->GetComponent<Crystal>()) ++goalTotal;
    if (goal == ArcadeGoal::Boss)
      if (Boss* b = o->GetComponent<Boss>()) goalTotal += std::max(b->health, 0);
  }
  if (goal == ArcadeGoal::Score) goalTotal = targetScore;
  buildHud();
  refreshHud();
}

void ArcadeLevel::OnDestroy() {
  // Clears the entry only while it still points here, so a level that has registered itself in the
  // meantime stays current.
  if (currentLevel().get() == this) currentLevel().reset();
}

// Chooses by difficultyPlayed, which Awake sets once, so a change of the global difficulty during
// the round does not move its limits. Any value other than 0 and 2 counts as normal; limitSeconds
// and pace follow the same rule.
int ArcadeLevel::limitShots() const {
  return difficultyPlayed == 0 ? shotsEasy : difficultyPlayed == 2 ? shotsHard : shotsNormal;
}

float ArcadeLevel::limitSeconds() const {
  return difficultyPlayed == 0 ? secondsEasy : difficultyPlayed == 2 ? secondsHard : secondsNormal;
}

float ArcadeLevel::pace() const {
  return difficultyPlayed == 0 ? paceEasy : difficultyPlayed == 2 ? paceHard : paceNormal;
}

// A Score goal looks at the points alone. The others need goalTotal above 0, otherwise a scene
// without a single gem, crystal or boss would be won on its first frame, with 0 of 0 steps done.
bool ArcadeLevel::goalReached() const {
  if (goal == ArcadeGoal::Score) return score >= targetScore;
  return goalTotal > 0 && goalDone >= goalTotal;
}

// The test is "not 0" rather than "above 0", since -1 stands for unlimited shots.
bool ArcadeLevel::canShoot() const { return playing() && shotsLeft != 0 && !adShowing_; }

// Unlimited shots (-1) are not counted down. The first call also hides the hint, if the level has
// one; shotSeen_ keeps later calls from doing it again.
void ArcadeLevel::shotFired() {
  if (shotsLeft > 0) --shotsLeft;
  if (!shotSeen_ && hintText_) hintText_->gameObject().SetActive(false);
  shotSeen_ = true;
}

// Once finish has set the result, late points are refused, so the score that was stored and turned
// into stars stays the one on the result panel. A penalty stops at 0: 30 points less 50 gives 0.
void ArcadeLevel::AddScore(int points) {
  if (result != "playing") return;
  score = std::max(0, score + points);
}

void ArcadeLevel::GoalStep() {
  if (result == "playing") ++goalDone;
}

// Taking the last shot does not end the round here; Update sees the 0 and declares the loss once
// the launchers are at rest.
void ArcadeLevel::LoseShot() {
  if (result == "playing" && shotsLeft > 0) --shotsLeft;
}

// The check keeps -1 as it is: adding one would turn unlimited shots into 0, which means none
// left.
void ArcadeLevel::AddShot() {
  if (shotsLeft >= 0) ++shotsLeft;
}

// --- the HUD --------------------------------------------------------------------------------

void ArcadeLevel::buildHud() {
  using namespace arcade;
  // Positions count from the centre of the screen, so top is the upper edge. On a screen 800 high
  // top is 400, and the bar, 88 high and centred at 356, reaches from 312 up to that edge.
  const float w = static_cast<float>(engine().settings.screenWidth);
  const float h = static_cast<float>(engine().settings.screenHeight);
  const float top = h * 0.5f;
  hud_ = canvas("Hud", 10, &gameObject());
  panel(hud_, "Bar", {0, top - 44}, {w, 88}, {0.05f, 0.06f, 0.12f, 0.82f});
  panel(hud_, "Accent", {0, top - 90}, {w, 4}, accent);
  std::string title = titleKey.empty() ? engine().scenes.activeScene() : tr(titleKey);
  if (number > 0) title = std::to_string(number) + ". " + title;
  // The box is 300 wide and placed by its centre, hence the 150: its left edge lies 16 from the
  // screen's left edge. The goal line below uses the same sum.
  text(hud_, "Title", {-w * 0.5f + 16 + 150, top - 24}, {300, 30}, 20, kInk, TextAnchor::MiddleLeft, title);
  goalText_ = text(hud_, "Goal", {-w * 0.5f + 16 + 150, top - 60}, {300, 28}, 18, accent, TextAnchor::MiddleLeft, "");
  shotsText_ = text(hud_, "Shots", {w * 0.5f - 140, top - 24}, {150, 30}, 20, kInk, TextAnchor::MiddleRight, "");
  timeText_ = text(hud_, "Time", {w * 0.5f - 140, top - 60}, {150, 28}, 18, kDim, TextAnchor::MiddleRight, "");
  pauseButton_ = button(hud_, "PauseButton", {w * 0.5f - 34, top - 44}, {52, 52}, kGrey, "II", 24, [this] { Pause(); });
  scoreText_ = text(hud_, "Score", {0, top - 122}, {300, 40}, 30, kGold, TextAnchor::MiddleCenter, "");
  if (goal == ArcadeGoal::Boss) {
    GameObject* o = engine().createObject("BossHealth", hud_);
    bar_ = o->AddComponent<Slider>();
    bar_->anchoredPosition = {0, top - 160};
    bar_->size = {w - 80, 16};
    bar_->backgroundColor = {0.25f, 0.08f, 0.1f, 1};
    bar_->fillColor = kRed;
    bar_->maxValue = 1;
    bar_->value = 1;
  }
  if (!hintKey.empty())
    hintText_ = text(hud_, "Hint", {0, -top + 70}, {w - 40, 60}, 22, kInk, TextAnchor::MiddleCenter, tr(hintKey));
}

// Rewrites a text only when its value differs from the one last shown. The shown values start at
// numbers the real ones do not take, so the first call fills in every line; for shots that is -2,
// because -1 already means unlimited.
void ArcadeLevel::refreshHud() {
  if (!hud_) return;
  const int seconds = static_cast<int>(std::ceil(std::max(timeLeft, 0.0f)));
  // Steps can run past the total; the cap keeps the line from reading 6/5 and the boss bar from
  // going below empty.
  const int done = std::min(goalDone, goalTotal);
  if (shotsLeft != shownShots_) {
    shotsText_->text = arcade::tr("hud_shots") + ": " + (shotsLeft < 0 ? std::string("\u221e") : std::to_string(shotsLeft));
    shotsText_->color = shotsLeft == 1 ? arcade::kGold : shotsLeft == 0 ? arcade::kRed : arcade::kInk;
    shownShots_ = shotsLeft;
  }
  // Compares whole seconds, rounded up as in clock, so the text changes about once a second and
  // not on each frame. Without a time limit it is set to empty once.
  if (seconds != shownSeconds_) {
    timeText_->text = limitSeconds() > 0 ? arcade::tr("hud_time") + " " + clock(timeLeft) : "";
    timeText_->color = seconds <= 10 && limitSeconds() > 0 ? arcade::kRed : arcade::kDim;
    shownSeconds_ = seconds;
  }
  if (score != shownScore_) {
    scoreText_->text = std::to_string(score);
    shownScore_ = score;
  }
  // A Score goal has to follow the points, since its line shows them; the other goals follow the
  // steps done.
  const int goalShown = goal == ArcadeGoal::Score ? score : done;
  if (goalShown != shownGoal_) {
    std::string g;
    switch (goal) {
      case ArcadeGoal::Gems: g = arcade::tr("goal_gems") + "  " + std::to_string(done) + "/" + std::to_string(goalTotal); break;
      case ArcadeGoal::Crystals:
        g = arcade::tr("goal_crystals") + "  " + std::to_string(done) + "/" + std::to_string(goalTotal);
        break;
      case ArcadeGoal::Score:
        g = arcade::tr("goal_score") + " " + std::to_string(std::min(score, targetScore)) + "/" + std::to_string(targetScore);
        break;
      case ArcadeGoal::Boss: g = arcade::tr("goal_boss"); break;
    }
    goalText_->text = g;
    // The bar exists only for a Boss goal and shows the health left: 3 hits of 10 give 0.7. With
    // no health to knock off it stands empty.
    if (bar_) bar_->setValue(goalTotal > 0 ? 1 - static_cast<float>(done) / static_cast<float>(goalTotal) : 0);
    shownGoal_ = goalShown;
  }
}

// The world point is turned into a screen offset once, so the text does not follow whatever moves
// there. Before Start has built the HUD the call does nothing. Update moves the text and destroys
// it.
void ArcadeLevel::popup(Vector3 world, const std::string& value, Color color) {
  if (!hud_) return;
  Text* t = arcade::text(hud_, "Popup", arcade::screenOffsetOf(world) + Vector2{0, 30}, {220, 34}, 24, color,
                         TextAnchor::MiddleCenter, value);
  popups_.push_back({Ref<Text>(t), 0});
}

// --- the round ------------------------------------------------------------------------------

void ArcadeLevel::Update() {
  // Two clocks: dt stops with the pause and drives the time limit, while real runs on and drives
  // the popups and the delay before the result.
  const float dt = Time::deltaTime();
  const float real = engine().time.unscaledDeltaTime;

  // Popups rise and fade on the wall clock of the frames, paused or not.
  for (Popup& p : popups_) {
    Text* t = p.text.get();
    if (!t) continue;
    p.age += real;
    t->anchoredPosition.y += 70 * real;
    // Stays opaque for the first quarter second, then fades to nothing at 0.875 s, just before the
    // text is destroyed at 0.9 s.
    t->color.a = std::clamp(1.4f - p.age * 1.6f, 0.0f, 1.0f);
    if (p.age > 0.9f) engine().destroy(&t->gameObject());
  }
  // Uses the same age limit as the loop above, so an entry leaves the list in the frame its text
  // is destroyed.
  popups_.erase(std::remove_if(popups_.begin(), popups_.end(), [](const Popup& p) { return p.age > 0.9f; }),
                popups_.end());

  // An ad holds up everything below: no Back key, no countdown, no verdict. States 0 and 1 mean it
  // is still under way; any other state ends the wait.
  if (adShowing_) {
    const bool done = ads_->state != 0 && ads_->state != 1;
    if (!done) return;
    adShowing_ = false;
    if (videoForShot_) {
      videoForShot_ = false;
      if (ads_->state == 2) {
        // Watched to the end: the round goes on with one more shot.
        videoUsed_ = true;
        // Undoes the loss that finish declared. Score, goal steps and the time left are kept, and
        // shotsLeft goes from 0 to 1, so Update does not declare the same loss again.
        result = "playing";
        lostBy.clear();
        finishing_ = false;
        shotsLeft = std::max(shotsLeft, 0) + 1;
        if (resultPanel_) resultPanel_->SetActive(false);
        if (pauseButton_) pauseButton_->gameObject().SetActive(true);
        popup(Vector3{0, 0, 0}, arcade::tr("extra_shot_granted"), arcade::kGold);
      } else {
        // The video was not seen through: the loss stands and the result panel stays open. As
        // videoUsed_ is still false, the player may try again.
        popup(Vector3{0, -1, 0}, arcade::tr("reward_" + std::to_string(ads_->state)), arcade::kInk);
      }
      return;
    }
    // The interstitial is over, whether it was shown or failed, and the change of scene that
    // leaveFor put off happens now.
    if (!leavingFor_.empty()) engine().scenes.LoadSceneAsync(leavingFor_);
    return;
  }

  // Back does nothing between the end of the round and its result panel: finishing_ rules out
  // Menu, and neither of the other branches applies.
  if (engine().input.backPressed()) {
    if (result != "playing" && !finishing_) Menu();
    else if (paused) Resume();
    else if (result == "playing") Pause();
  }

  if (finishing_) {
    finishDelay_ -= real;
    // keeping_ is empty after a loss or without a store, so then only the delay counts. After a
    // win the panel also waits for the save to report back.
    if (finishDelay_ <= 0 && !(keeping_ && *keeping_)) {
      finishing_ = false;
      showResult();
    }
  } else if (playing()) {
    if (limitSeconds() > 0) timeLeft = std::max(0.0f, timeLeft - dt);
    // A launcher that is not at rest may still bring the goal, so running out of shots is no loss
    // until every active launcher has settled.
    bool resting = true;
    for (GameObject* o : engine().objects())
      if (Launcher* l = o->GetComponent<Launcher>(); l && l->isActiveAndEnabled() && !l->atRest()) resting = false;
    // The goal is tested first, so a level won in the very frame the time runs out, or with the
    // last shot, is a win. Time comes before shots, so a loss by shots, the one that offers a
    // video, implies that time was left or unlimited.
    if (goalReached()) finish(true, "");
    else if (limitSeconds() > 0 && timeLeft <= 0) finish(false, "time");
    else if (shotsLeft == 0 && resting) finish(false, "shots");
  }
  // Runs after finish, so the copy already includes the end bonus in the frame of the win.
  if (Variable<int>* g = globalVariables().find<int>("score")) g->value = score;
  refreshHud();
}

// Setting result makes playing() false, so Update does not come here a second time and the bonus
// is added once. The panel follows later from Update; a win is stored right away, before the
// player can leave.
void ArcadeLevel::finish(bool won, const std::string& why) {
  result = won ? "won" : "lost";
  lostBy = why;
  finishing_ = true;
  finishDelay_ = won ? 0.9f : 0.7f;
  if (pauseButton_) pauseButton_->gameObject().SetActive(false);
  if (!won) {
    arcade::playSound(gameObject(), loseSound, 0.9f);
    return;
  }
  // With the default points, 2 shots and 12.7 seconds left give 2 * 50 + 12 * 5 = 160. Seconds are
  // rounded down here although the HUD rounds them up. Unlimited shots (-1) and a missing time
  // limit (0) add nothing.
  const int bonus = std::max(shotsLeft, 0) * pointsPerShotLeft +
                    static_cast<int>(std::floor(std::max(timeLeft, 0.0f))) * pointsPerSecondLeft;
  score += bonus;
  // Counted after the bonus: with thresholds of 500 and 800, 400 points and a bonus of 160 make
  // 560 and two stars.
  stars = 1 + (score >= twoStars ? 1 : 0) + (score >= threeStars ? 1 : 0);
  arcade::playSound(gameObject(), winSound, 1);

  ProgressStore* store = progressStore();
  const std::string scene = engine().scenes.activeScene();
  if (store) {
    // The old best has to be read before record stores this win, or the score would be compared
    // with itself. Equalling the best is not a new best.
    bestBefore_ = store->level(mode, scene, difficultyPlayed).best;
    newBest_ = score > bestBefore_;
    std::string error;
    if (store->record(mode, scene, difficultyPlayed, true, score, stars, error))
      engine().log.info("Progress saved: " + scene + " won with " + std::to_string(score));
    else
      engine().log.warning("Progress not saved: " + error);
    // leaveFor reads this count to hold back interstitials until there has been a win.
    setSetting(store, "wins", settingInt(store, "wins") + 1);
    // The result panel tells the player the win is kept, so it waits until it is: at once
    // natively, in the browser once IndexedDB has it (the frames go on meanwhile).
    auto keeping = std::make_shared<bool>(true);
    // The flag is shared with the callback, which may run after this level is gone and must still
    // have something to write to. It is cleared on failure too, so a failed save does not keep the
    // panel closed.
    keeping_ = keeping;
    whenDataKept([keeping](bool kept, const std::string& error) {
      *keeping = false;
      if (!kept) engine().log.warning("Progress not saved: " + error);
    });
  }
  // The score goes to the board of the mode and difficulty played.
  services_->ScoreNumber = std::to_string(score);
  const bool bosses = mode == "bosses";
  // The same rule as limitShots: 0 is easy, 2 is hard, anything else goes to the normal board.
  switch (difficultyPlayed) {
    case 0: bosses ? services_->postscoreBossesEasy() : services_->postscoreCampaignEasy(); break;
    case 2: bosses ? services_->postscoreBossesHard() : services_->postscoreCampaignHard(); break;
    default: bosses ? services_->postscoreBossesNormal() : services_->postscoreCampaignNormal(); break;
  }
}

void ArcadeLevel::showResult() {
  using namespace arcade;
  // A round that went on after a video ends a second time. The hidden panel still shows the first
  // ending, so it is built anew.
  if (resultPanel_) engine().destroy(resultPanel_);
  const float w = static_cast<float>(engine().settings.screenWidth);
  const float h = static_cast<float>(engine().settings.screenHeight);
  const bool won = result == "won";
  // One, two and three stars play at 0.8, 0.9 and 1.0.
  if (won) arcade::playSound(gameObject(), starSound, 0.8f + 0.1f * static_cast<float>(stars - 1));
  resultPanel_ = canvas("Result", 20, &gameObject());
  Button* shade = panel(resultPanel_, "Shade", {0, 0}, {w, h}, {0, 0, 0, 0.55f});
  (void)shade;
  // videoUsed_ limits the offer to one granted shot a round; WatchForShot checks the same
  // conditions again.
  const bool offer = !won && lostBy == "shots" && !videoUsed_;  // one more row: the video
  const float cardH = offer ? 440 : 360;
  // The centre moves with the height so that the card's upper edge stays at 230: 10 + 220 with the
  // offer, 50 + 180 without.
  Button* card = panel(resultPanel_, "Card", {0, offer ? 10.0f : 50.0f}, {w - 60, cardH}, kPanel);
  GameObject* c = &card->gameObject();
  panel(c, "Stripe", {0, cardH * 0.5f - 4}, {w - 60, 8}, won ? accent : kRed);
  const std::string title = won ? tr("won_title") : lostBy == "time" ? tr("lost_time") : tr("lost_shots");
  const float t = cardH * 0.5f - 40;  // the title's row, the rest below it
  text(c, "Title", {0, t - 10}, {w - 100, 50}, 34, won ? kGold : kInk, TextAnchor::MiddleCenter, title);
  text(c, "Stars", {0, t - 72}, {w - 100, 70}, 64, won ? kGold : kGrey, TextAnchor::MiddleCenter, starText(stars));
  text(c, "Score", {0, t - 134}, {w - 100, 40}, 28, kInk, TextAnchor::MiddleCenter, tr("hud_score") + ": " + std::to_string(score));
  std::string best;
  if (won) best = newBest_ ? tr("new_best") : tr("best") + ": " + std::to_string(bestBefore_);
  text(c, "Best", {0, t - 172}, {w - 100, 30}, 20, newBest_ ? kGold : kDim, TextAnchor::MiddleCenter, best);
  // Three buttons and two gaps of 10 fill w - 100, which leaves 20 at either side of the card. At
  // a width of 480 the buttons are 120 wide, with centres at -130, 0 and 130.
  const float bw = (w - 120) / 3;
  const float row = t - 250;
  button(c, "Retry", {-bw - 10, row}, {bw, 64}, kGrey, tr("retry"), 22, [this] { Retry(); });
  button(c, "Menu", {0, row}, {bw, 64}, kGrey, tr("menu"), 22, [this] { Menu(); });
  if (won) {
    button(c, "Next", {bw + 10, row}, {bw, 64}, kGreen, tr("next"), 24, [this] { Next(); });
  } else {
    button(c, "Levels", {bw + 10, row}, {bw, 64}, kBlue, tr("levels"), 22, [this] { leaveFor(levelsScene); });
    if (offer)
      button(c, "ExtraShot", {0, row - 84}, {w - 120, 64}, {0.8f, 0.55f, 0.16f, 1}, tr("extra_shot"), 22,
             [this] { WatchForShot(); });
  }
}

// Built on the first pause and then only shown and hidden, which works because its contents do not
// change during a round, unlike the result panel's.
void ArcadeLevel::showPause(bool on) {
  using namespace arcade;
  if (!on) {
    if (pausePanel_) pausePanel_->SetActive(false);
    return;
  }
  if (pausePanel_) {
    pausePanel_->SetActive(true);
    return;
  }
  const float w = static_cast<float>(engine().settings.screenWidth);
  const float h = static_cast<float>(engine().settings.screenHeight);
  pausePanel_ = canvas("Pause", 20, &gameObject());
  panel(pausePanel_, "Shade", {0, 0}, {w, h}, {0, 0, 0, 0.5f});
  GameObject* c = &panel(pausePanel_, "Card", {0, 0}, {w - 120, 380}, kPanel)->gameObject();
  text(c, "Title", {0, 130}, {w - 160, 50}, 34, kInk, TextAnchor::MiddleCenter, tr("paused"));
  button(c, "Resume", {0, 50}, {w - 200, 64}, kGreen, tr("resume"), 24, [this] { Resume(); });
  button(c, "Retry", {0, -30}, {w - 200, 58}, kGrey, tr("retry"), 22, [this] { Retry(); });
  button(c, "Menu", {0, -104}, {w - 200, 58}, kGrey, tr("menu"), 22, [this] { Menu(); });
}

// Refused once the round is over, so time does not stop during the delay before the result. Update
// still runs at time scale 0 and reads the Back key, which resumes.
void ArcadeLevel::Pause() {
  if (result != "playing" || paused) return;
  paused = true;
  engine().time.timeScale = 0;
  showPause(true);
}

void ArcadeLevel::Resume() {
  if (!paused) return;
  paused = false;
  engine().time.timeScale = 1;
  showPause(false);
}

void ArcadeLevel::Retry() { leaveFor(engine().scenes.activeScene()); }

// No next level (after the last one, or for a scene the catalog does not place) leads to
// levelsScene, and so does a round that was not won.
void ArcadeLevel::Next() {
  const CatalogLevel* next = LevelCatalog::current().next(engine().scenes.activeScene());
  leaveFor(next && result == "won" ? next->scene : levelsScene);
}

void ArcadeLevel::Menu() { leaveFor(menuScene); }

void ArcadeLevel::WatchForShot() {
  if (result != "lost" || lostBy != "shots" || videoUsed_ || adShowing_) return;
  // Tells Update that the ad's end means a shot to grant and not a scene to load.
  videoForShot_ = true;
  adShowing_ = true;
  // Reset before showing, or Update would take the end state of an earlier ad for the end of this
  // one.
  ads_->state = 0;
  ads_->ShowRewardedVideo();
}

// The one way out of the level. The first request wins: while an ad shows or a scene is already on
// its way, further presses are dropped. Time is set running again so that the next scene does not
// start frozen.
void ArcadeLevel::leaveFor(const std::string& scene) {
  if (adShowing_ || !leavingFor_.empty()) return;
  engine().time.timeScale = 1;
  paused = false;
  // An interstitial only between finished rounds, never before the first win, and never on
  // two changes of level in a row: two rounds at least pass between two of them.
  ProgressStore* store = progressStore();
  // A round left from the pause panel still counts as playing, so it neither shows an interstitial
  // nor moves the counter.
  const bool finished = result != "playing";
  if (finished && store) {
    const int since = settingInt(store, "rounds_since_ad");
    // From 0, two finished rounds raise the counter to 1 and 2, and leaving the third shows the ad
    // and sets it back to 0. Before the first win the counter just goes on rising, so the ad can
    // come as soon as that win is left.
    if (settingInt(store, "wins") >= 1 && since >= 2) {
      setSetting(store, "rounds_since_ad", 0);
      engine().log.info("Interstitial before " + scene);
      leavingFor_ = scene;
      adShowing_ = true;
      ads_->state = 0;
      ads_->ShowInterstitialAd();
      return;
    }
    setSetting(store, "rounds_since_ad", since + 1);
  }
  // Also set without an ad, since a name here is what makes the check at the top turn down a
  // second request while the scene loads.
  leavingFor_ = scene;
  engine().scenes.LoadSceneAsync(scene);
}

}  // namespace kestrane
