#pragma once
// The rules of one level, placed once in a level's scene: its goal (collect every gem, light
// every crystal, reach a score, bring every boss down), its limits (shots and seconds, by
// difficulty), how its score turns into stars, and everything on screen around the play: the
// goal, shots, time and score at the top, a pause button, the pause panel (Resume, Retry, Menu),
// the result panel (score, stars, best, Retry, Next, Menu; on a loss by shots, one more shot for
// a rewarded video). The Back key pauses, resumes, and leaves a result for the menu.
//
// The level finds its mode and number in the level catalog by its scene's name. A win is stored
// in the progress store (which unlocks the next level) and its score goes to the leaderboard of
// the mode and difficulty played. Between levels an interstitial advertisement shows now and
// then: never before the player's first win, never on two changes of level in a row.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/references.h"
#include "platform/engine/ui.h"

namespace kestrane {

class AdManager;
class Launcher;
class PlayGameServices;

enum class ArcadeGoal { Gems, Crystals, Score, Boss };
template <>
struct EnumNames<ArcadeGoal> {
  static constexpr std::array names{"Gems", "Crystals", "Score", "Boss"};
};

class ArcadeLevel : public Component {
  KESTRANE_TYPE(ArcadeLevel)
 public:
  ArcadeLevel() { setHooks(kUpdate); }

  ArcadeGoal goal = ArcadeGoal::Gems;
  int targetScore = 0;  // for the Score goal
  // The limits at easy, normal and hard; 0 shots means as many as the player likes.
  int shotsEasy = 8, shotsNormal = 6, shotsHard = 4;
  float secondsEasy = 90, secondsNormal = 60, secondsHard = 40;
  // How fast movers and bosses go, at each difficulty.
  float paceEasy = 0.8f, paceNormal = 1, paceHard = 1.3f;
  // Scores (end bonus included) for the second and third star; a win is worth one.
  int twoStars = 500, threeStars = 800;
  // Points at the end for each shot and each whole second left.
  int pointsPerShotLeft = 50, pointsPerSecondLeft = 5;
  std::string titleKey;  // the level's name, a key of the language table
  std::string hintKey;   // shown until the first shot (empty: none)
  AudioClipRef music;
  AudioClipRef winSound;
  AudioClipRef loseSound;
  AudioClipRef starSound;  // with the stars of a win
  Color accent{0.3f, 0.75f, 1, 1};
  std::string menuScene = "Menu";
  std::string levelsScene = "Levels";

  // Working state, shown in the dump.
  std::string mode;     // from the catalog
  int number = 0;
  int difficultyPlayed = 1;
  int score = 0;
  int shotsLeft = 0;    // -1: no limit
  float timeLeft = 0;
  int goalDone = 0;     // gems collected, crystals lit, boss hits landed
  int goalTotal = 0;
  int stars = 0;
  std::string result = "playing";  // "won", "lost"
  std::string lostBy;              // "shots", "time"
  bool paused = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // What the level's pieces tell it.
  void AddScore(int points);
  void GoalStep();  // one gem, crystal or boss hit
  void LoseShot();  // a boss's attack takes a shot away
  void AddShot();   // a bonus shot
  // The player's buttons.
  void Pause();
  void Resume();
  void Retry();
  void Next();
  void Menu();
  void WatchForShot();  // a rewarded video, then one more shot

  // Whether a shot may start now, and the launcher saying it did.
  bool canShoot() const;
  void shotFired();
  float pace() const;
  bool playing() const { return result == "playing" && !paused && !finishing_; }
  // A short text rising from a world point (points scored, a hit).
  void popup(Vector3 world, const std::string& text, Color color);

  // The level of the running scene, if any.
  static ArcadeLevel* current();

 private:
  void buildHud();
  void refreshHud();
  void finish(bool won, const std::string& why);
  void showResult();
  void showPause(bool on);
  void leaveFor(const std::string& scene);
  int limitShots() const;
  float limitSeconds() const;
  bool goalReached() const;

  GameObject* hud_ = nullptr;
  GameObject* pausePanel_ = nullptr;
  GameObject* resultPanel_ = nullptr;
  Text* goalText_ = nullptr;
  Text* shotsText_ = nullptr;
  Text* timeText_ = nullptr;
  Text* scoreText_ = nullptr;
  Text* hintText_ = nullptr;
  Slider* bar_ = nullptr;
  Button* pauseButton_ = nullptr;
  AdManager* ads_ = nullptr;
  PlayGameServices* services_ = nullptr;
  bool finishing_ = false;
  float finishDelay_ = 0;
  std::shared_ptr<bool> keeping_;  // true while the win's progress is still being written through
  bool shotSeen_ = false;
  bool videoForShot_ = false;
  bool videoUsed_ = false;
  bool newBest_ = false;
  int64_t bestBefore_ = 0;
  std::string leavingFor_;  // a scene to load once the interstitial has ended
  bool adShowing_ = false;
  int shownShots_ = -2, shownSeconds_ = -1, shownScore_ = -1, shownGoal_ = -1;
  struct Popup {
    Ref<Text> text;
    float age = 0;
  };
  std::vector<Popup> popups_;
};

}  // namespace kestrane
