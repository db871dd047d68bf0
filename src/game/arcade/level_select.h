#pragma once
// The level select, built on screen from the level catalog and the progress store: a tab per
// mode (the global string `mode` says which one opens), the difficulty (a press changes it), and
// a grid of the mode's levels, each with its number, stars and best score at that difficulty, or
// locked. A press on an unlocked level plays it; Back (the button or the key) leads to the menu.
#include <string>

#include "platform/engine/component.h"

namespace kestrane {

class LevelSelect : public Component {
  KESTRANE_TYPE(LevelSelect)
 public:
  LevelSelect() { setHooks(kUpdate); }
  std::string menuScene = "Menu";
  int columns = 4;
  std::string shownMode;  // working state

  void Awake() override;
  void Start() override;
  void Update() override;
  void Play(const std::string& scene);
  void ShowMode(const std::string& mode);
  void NextDifficulty();

 private:
  void build();
  GameObject* root_ = nullptr;
  bool leaving_ = false;
};

// Keeps the chosen language and difficulty (the globals `language` and `difficulty`) in the
// progress store: reads them back when the scene starts, writes them when they change. With an
// AdManager on its object, a rewarded video watched to the end banks a bonus shot for the next
// level played (at most `maxBonusShots`).
class ProgressSettings : public Component {
  KESTRANE_TYPE(ProgressSettings)
 public:
  ProgressSettings() { setHooks(kUpdate); }
  int maxBonusShots = 3;
  int bonusShots = 0;  // working state: banked now

  void Awake() override;
  void Update() override;

 private:
  std::string language_;
  int difficulty_ = -1;
  int adState_ = 0;
};

}  // namespace kestrane
